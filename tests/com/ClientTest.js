// A JScript client of QDInterface: creation by ProgID, defaults,
// enumeration through Enumerator and the error object, which is the only
// way a failure reaches the script: the server writes nothing to the script
// host's own streams (CMakeLists.txt fails this test on any line of the
// numerical library's messages).
var failures = 0;
function check(condition, what) {
    if (!condition) {
        WScript.Echo("FAIL: " + what);
        failures++;
    }
}

var m = new ActiveXObject("MatrixX.MatrixX.1");
m.AddObservation(1, 10);
m.AddObservation(1, 20, "b");
m.AddObservation(1, 30, "c", 2);
check(m.NumSeries == 2, "NumSeries");
check(m.Value(1, 2) == 30, "Value");

var s = m.Series(1);
check(s.Observation(0).Origin == 1, "default origin");
check(s.Observation(2).Origin == 2, "origin");
var sum = 0;
for (var e = new Enumerator(s); !e.atEnd(); e.moveNext()) sum += e.item().Value;
check(sum == 60, "Enumerator over observations: " + sum);
var count = 0;
for (var e2 = new Enumerator(m); !e2.atEnd(); e2.moveNext()) count++;
check(count == 2, "Enumerator over series: " + count);

try {
    s.RemoveObservationAt(5);
    check(false, "no error raised");
} catch (err) {
    check((err.number >>> 0) == 0x80044005, "error number " + (err.number >>> 0).toString(16));
    check(err.description.indexOf("Error: 3006\n") > 0, "error description " + err.description);
    check(err.description.indexOf("File: INCLUDE\\Matrix/Series\n") > 0, "error file " + err.description);
}

// Draws that the numerical library itself refuses after the member's own
// checks passed (lognormal deviates beyond the largest double), on a series
// and on a matrix, each many times: the error object carries 3120 and the
// data stay as they were.
var drawn = new ActiveXObject("SeriesX.SeriesX.1");
drawn.AddObservation(1);
var matrix = new ActiveXObject("MatrixX.MatrixX.1");
matrix.AddObservation(0, 1);
matrix.AddObservation(1, 2);
var generators = [drawn.Extension1, matrix.Extension1];
var draws = [[709, 1], [0, 1.797e308]];
for (var g = 0; g < generators.length; g++) {
    for (var d = 0; d < draws.length; d++) {
        for (var k = 0; k < 20; k++) {
            try {
                generators[g].GenerateRandomLognormal(1000, draws[d][0], draws[d][1]);
                check(false, "draw " + g + "/" + d + " accepted");
            } catch (err) {
                check(err.description.indexOf("Error: 3120\n") > 0, "refused draw " + err.description);
            }
        }
    }
}
check(drawn.NumObservations == 1, "the series keeps its value: " + drawn.NumObservations);
check(matrix.Series(0).NumObservations == 1 && matrix.Series(1).NumObservations == 1, "the matrix keeps its values");

if (failures == 0) WScript.Echo("ALL PASSED");
