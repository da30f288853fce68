// Example client of QDInterface: forecasts the series of a CSV file through
// the automation objects, the way the main job (scripts/main-job.sh) runs it.
//
//   cscript //nologo forecast.js FILE.csv [PERIODS] [SEASON]
//
// FILE.csv holds a label column and one or more value columns, one series
// per value column, with or without a header line; fields separated by
// commas or semicolons, quoted or not; with semicolons a value may have a
// decimal comma. UTF-8 (with or without its byte order mark), UTF-16 with
// its byte order mark, the ANSI code page, CRLF, LF or CR line ends and
// blank lines are accepted. The first line is the header when a value
// field of it is not a number, or when its label is not a date while every
// later label is a date of one form. Anything else is refused with the
// line, the field and what to change, and exit status 1.
//
// 1. The automatic method selection with the recommended settings (the
//    season length, the hold-out and the error measure computed): the
//    method chosen, its parameters with their roles, its fit, the fit
//    criteria and the residual check, and PERIODS forecasts (12 by default)
//    with the engine's fit-error interval.
// 2. Several value columns: the selection runs over every series of the
//    matrix, one summary line per series; the full report is the first
//    series'.
// 3. A hold-out check on the first series: the last season is held back
//    and forecast by the selection (recommended settings and defaults) and
//    by single methods chosen to suit the data; each method's error on the
//    held-back values. A method that the engine refuses for these data is
//    shown as not applicable, with the engine's reason.
//
// SEASON is the number of periods per year (1: no season). By default it
// follows from the step between the labels where they are dates or periods
// (months 12, quarters 4, years none, days 7, weeks 52, working days 5);
// labels that break the calendar (a repeat, a gap, out of order, a label
// that is not a date like the others) are refused, a file wholly newest
// first is read in reverse. Other labels are taken as data without a season.
//
// The report goes to the console, or under the main job to the file named
// by QD_MAIN_JOB_REPORT; refusals to standard error where the script host
// has one, or to the file named by QD_MAIN_JOB_ERRORS.
//
// Exit status: 0 done, 1 the data refused (or the engine refused every
// method), 2 wrong arguments, 3 the job failed (an object that could not be
// created, the script host): not a fault of the file.

// The client's parts, scripts of their own beside this one: the number
// and text printing, the file reader and the calendar of the labels. The
// script host runs one file, so each part is read and run here, at the top
// level, where its functions become this script's. (A Windows Script File
// could list them, but Wine's script host does not run those.)
var FORECAST_PARTS = ["forecast-text.js", "forecast-reader.js", "forecast-calendar.js"];
function forecastPart(name) {
    var fso = new ActiveXObject("Scripting.FileSystemObject");
    var folder = typeof FORECAST_JS_FOLDER != "undefined" ? FORECAST_JS_FOLDER
        : fso.GetParentFolderName(WScript.ScriptFullName);
    var stream = fso.OpenTextFile(fso.BuildPath(folder, name), 1);
    var text = stream.ReadAll();
    stream.Close();
    return text;
}
for (var part = 0; part < FORECAST_PARTS.length; part++) eval(forecastPart(FORECAST_PARTS[part]));

var QD_MEASUREMENT = 16;
var QD_CONFIDENCE_INTERVAL = 23;
var QD_FORECAST = 29;
var QD_MEAN_ABSOLUTE_ERROR = 2011;
var QD_MEAN_ABSOLUTE_PERCENTAGE_ERROR = 2012;
var QD_ROOT_MEAN_SQUARE_ERROR = 2023;
var QD_ALPHA = 2028, QD_BETA = 2029, QD_GAMMA = 2030;
var QD_LJUNG_BOX = 2054;
var QD_AIC = 2055;
var QD_BIC = 2056;
var QD_R_SQUARE = 2057;
var QD_SEASONAL_INDEX = 4002;
var QD_INITIAL_SEASONAL_INDEX = 4015;
var QD_SELVANE_METHOD_RANK = 4011;
var QD_COMPUTE = -3;
var QD_NON_SEASONAL = -2;
var HOLT_WINTERS = 14, HOLT = 9, EXPONENTIAL_SMOOTHING = 5, CROSTON = 24, BOX_JENKINS = 18;
var QD_LAMDA = 2034;

// The fewest values a series may have: the selection needs two, the fit
// statistics and the interval one more.
var MIN_VALUES = 3;
var MAX_PERIODS = 10000;
var MAX_SEASON = 1000;

// The results that the report prints in lines of their own.
var PRINTED_ELSEWHERE = {2011: 1, 2012: 1, 2023: 1, 2054: 1, 2055: 1, 2056: 1, 2057: 1, 4011: 1};
// Of a Box-Jenkins model's stored results, its coefficients (the orders
// are printed with the model; the rest is its identification).
var BOX_JENKINS_COEFFICIENTS = {4005: 1, 4006: 1, 4007: 1, 4008: 1, 2053: 1};
// Stored results without the data's unit (smoothing constants, seasonal
// indexes, autoregressive and moving-average coefficients): zero within
// rounding against 1; the others against the data's largest magnitude.
var UNIT_FREE = {2028: 1, 2029: 1, 2030: 1, 4002: 1, 4015: 1, 4005: 1, 4006: 1, 4007: 1, 4008: 1};

var METHOD_NAMES = {4: "moving average", 5: "exponential smoothing", 6: "linear regression",
                    7: "adaptive exponential smoothing", 8: "Brown double smoothing", 9: "Holt",
                    10: "Brown triple smoothing", 14: "Holt-Winters", 15: "weighted moving average",
                    18: "Box-Jenkins", 24: "Croston", 28: "new-product curve", 30: "average"};
function methodName(code) { return METHOD_NAMES[code] || "method " + code; }

// What each smoothing constant smooths, by method: the engine's Holt-Winters
// beta smooths the seasonal factors and its gamma the trend.
function roles(pairs) {
    var map = {};
    for (var k = 0; k < pairs.length; k += 2) map[pairs[k]] = pairs[k + 1];
    return map;
}
var ROLES = {};
ROLES[EXPONENTIAL_SMOOTHING] = roles([QD_ALPHA, "level"]);
ROLES[HOLT] = roles([QD_ALPHA, "level", QD_GAMMA, "trend"]);
ROLES[HOLT_WINTERS] = roles([QD_ALPHA, "level", QD_BETA, "seasonal factors", QD_GAMMA, "trend"]);
ROLES[CROSTON] = roles([QD_ALPHA, "demand sizes and intervals"]);

// ---- the arguments -----------------------------------------------------

// The usage line of the command the user ran: scripts/main-job.sh passes
// its own in QD_MAIN_JOB_USAGE.
var USAGE = "usage: cscript //nologo forecast.js FILE.csv [PERIODS] [SEASON]";

function wholeNumberArgument(text, what, low, high, meaning) {
    text = String(text);
    if (!/^\s*[+-]?\d+\s*$/.test(text))
        refuse(2, what + " must be a whole number from " + low + " to " + high + " (" + meaning +
               "); \"" + text + "\" is not.\n" + USAGE);
    var value = parseInt(trim(text), 10);
    if (value < low || value > high)
        refuse(2, what + " must be a whole number from " + low + " to " + high + " (" + meaning +
               "); " + value + " is out of range.\n" + USAGE);
    return value;
}

// ---- the report --------------------------------------------------------

function seasonalSetting(season) { return season > 1 ? season : QD_NON_SEASONAL; }

// The hold-out the selection computes (RollBackType -3) for n values: none
// below 15 values (the BIC over the data instead), else 4, 8 or 12 periods.
// The automation interface has no member that tells it, so the rule is
// written here, its one place in the client.
function selectionHoldOut(n) { return n + 1 < 16 ? 0 : n + 1 < 28 ? 4 : n + 1 < 40 ? 8 : 12; }

// The power of ten of the last digit column c of the data carries as
// written (undefined for data made otherwise): values in its unit print to it.
function lastDigit(data, c) { return data.lastDigits ? data.lastDigits[c] : undefined; }

// An error measure in the data's unit (MAE, RMSE), printed with the digits
// the data carry, as their values are: in exponent form where the values
// print so (data below 0.1, of 1e14 and more, or in a tiny unit), with at
// least four significant digits; else with three decimals, or as many as
// the data's own (an error of 0.0004 on rates written 0.0312 is not 0.000).
function errorMeasure(x, level, last) {
    if (isFinite(x) && level > 0 && level < 0.1 && !negligible(x, level))
        return exponentForm(x, exponentDecimals(x, 3, last));
    return num(x, Math.max(3, last === undefined || last >= 0 ? 3 : -last), level, last);
}

function recommendedCall(periods, season) {
    return "Selvane 0, " + periods + ", -3, " + seasonalSetting(season) + ", 1, -3";
}

// The chosen method in words, with its season and decomposition.
function chosenText(series) {
    var code = series.ForecastMethodNumber;
    var text = series.ForecastMethodDescription + " (method " + code + ")";
    if (code == HOLT_WINTERS)
        text += ", season length " + series.SeasonalLength + ", " +
            (series.DecompositionType == 1 ? "additive" : "multiplicative");
    if (code == BOX_JENKINS) {
        // The model's orders (p,d,q)(P,D,Q)S, and whether it runs on logarithms.
        var q = function (type) { return series.Statistic(type); };
        text += ", model (" + q(2049) + "," + q(2037) + "," + q(2050) + ")";
        if (series.SeasonalLength > 1 && q(2051) + q(2040) + q(2052) > 0)
            text += "(" + q(2051) + "," + q(2040) + "," + q(2052) + ")" + series.SeasonalLength;
        text += q(QD_LAMDA) == 0 ? " on logarithms" : "";
    }
    return text;
}

function rankingText(series) {
    var ranking = [];
    for (var r = 0; r < series.NumStatistics(QD_SELVANE_METHOD_RANK); r++)
        ranking.push(methodName(series.StatValueSeries(QD_SELVANE_METHOD_RANK, r)));
    return ranking.join(", ");
}

// The full report of one series after the selection.
function reportSeries(out, series, data, periods, season, how) {
    var n = data.labels.length, code = series.ForecastMethodNumber;
    out("  chosen: " + chosenText(series));
    var ranking = rankingText(series);
    if (ranking.length > 0) {
        out("  candidates, best first, ranked by " + how.criterion + ": " + ranking);
        if (how.explained) out(how.explained);
    }

    // The stored results, one line per quantity (a multi-valued one, such
    // as the seasonal indexes, on one line, each value with its season).
    var role = ROLES[code] || {}, dataLevel = largestMagnitude(data.columns[0]), last = lastDigit(data, 0);
    var additive = code == HOLT_WINTERS && series.DecompositionType == 1;
    // A Box-Jenkins model on logarithms has its constant in their unit.
    var onLogarithms = code == BOX_JENKINS && series.Statistic(QD_LAMDA) == 0;
    var lastType = null, line = "", slot = 0;
    for (var e = new Enumerator(series.Statistics); !e.atEnd(); e.moveNext()) {
        var stat = e.item();
        if (PRINTED_ELSEWHERE[stat.Type] || (code == BOX_JENKINS && !BOX_JENKINS_COEFFICIENTS[stat.Type])) continue;
        var seasonal = stat.Type == QD_SEASONAL_INDEX || stat.Type == QD_INITIAL_SEASONAL_INDEX;
        var unitFree = (UNIT_FREE[stat.Type] && !(seasonal && additive)) || (stat.Type == 2053 && onLogarithms);
        var statLevel = unitFree ? 1 : dataLevel, statLast = unitFree ? undefined : last;
        if (stat.Type === lastType) {
            slot++;
            line += seasonal ? ", " + seasonName(data.labels, data.calendar, series.SeasonalLength, slot) + ": " +
                num(stat.Value, 4, statLevel, statLast) : " " + num(stat.Value, 4, statLevel, statLast);
            continue;
        }
        if (line.length > 0) out(line);
        slot = 0;
        line = "  " + stat.Description.replace(/\.$/, "") +
            (role[stat.Type] ? " (smooths the " + role[stat.Type] + ")" : "") + ": " +
            (seasonal ? seasonName(data.labels, data.calendar, series.SeasonalLength, 0) + ": " : "") +
            num(stat.Value, 4, statLevel, statLast);
        lastType = stat.Type;
    }
    if (line.length > 0) out(line);

    // Values that the selection's outlier replacement changed: the fit is
    // on the changed values, the old ones are kept as measurements.
    var replaced = [];
    for (var i = 0; i < n; i++) {
        var o = series.Observation(i);
        if (o.NumStatistics(QD_MEASUREMENT) > 0)
            replaced.push(shown(data.labels[i], 200) + " " + num(o.StatValueObs(QD_MEASUREMENT), 2, undefined, last) +
                          " -> " + num(series.Value(i), 2, undefined, last));
    }
    if (replaced.length > 0)
        out("  outliers replaced by the selection (the fit is on the replaced values): " + replaced.join(", "));
    else if (how.rollBack > 0) {
        var flagged = flaggedOutliers(data, n - how.rollBack, how.season);
        if (flagged.length > 0)
            out("  outliers that the selection flagged and replaced on its copy of the " + (n - how.rollBack) +
                " values before the hold-out, left in the data and in the fit: " + flagged.join(", "));
    }

    series.CalculateMeanAbsoluteError(n - 1, n);
    series.CalculateMeanAbsolutePercentageError(n - 1, n);
    series.CalculateRootMeanSquareError(n - 1, n);
    series.CalculateRSquare(n - 1, n);
    // The engine's MAPE leaves out the values that are zero against the
    // largest magnitude of the data.
    var values = data.columns[0], zeros = zeroCount(values), belowZero = false, level = largestMagnitude(values);
    for (i = 0; i < n; i++) if (values[i] < 0) belowZero = true;
    var rmse = series.Statistic(QD_ROOT_MEAN_SQUARE_ERROR), rSquare = series.Statistic(QD_R_SQUARE);
    // The engine stores AIC and BIC 0 for an exact fit (errors within the
    // rounding of the data), where the logarithm of their sum of squares
    // has no finite value.
    var fitCriteria = {};
    try {
        series.CalculateAIC(n - 1, n, QD_COMPUTE);
        series.CalculateBIC(n - 1, n, QD_COMPUTE);
        fitCriteria.aic = series.Statistic(QD_AIC);
        fitCriteria.bic = series.Statistic(QD_BIC);
    } catch (err) {
        fitCriteria.error = engineReason(err);
    }
    var exact = (fitCriteria.aic === 0 && fitCriteria.bic === 0) || negligible(rmse, level), mean = 0, spread = 0;
    for (i = 0; i < n; i++) mean += values[i] / n;
    for (i = 0; i < n && !spread; i++) spread = !negligible(values[i] - mean, level);
    out("  fit over the data: MAE " + errorMeasure(series.Statistic(QD_MEAN_ABSOLUTE_ERROR), level, last) +
        (zeros == n ? ", MAPE not defined (every value is zero)"
         : ", MAPE " + num(100 * series.Statistic(QD_MEAN_ABSOLUTE_PERCENTAGE_ERROR), 2, 100) + "%" +
           (zeros > 0 ? " (over the " + (n - zeros) + " values that are not zero)" : "")) +
        ", RMSE " + errorMeasure(rmse, level, last) +
        (!spread ? ", R-squared not defined (the data are constant: there is no variation about their mean " +
                   "for a fit to explain" + (exact ? "; the fit is exact)" : ")")
         : ", R-squared " + num(rSquare, 4, 1)) + (!spread ? "" : exact ? " (an exact fit)"
            : rSquare == 0 ? " (the engine floors it at 0: the fit is worse than the mean of the data)" : ""));
    var criteria = checks(series, n, exact, fitCriteria);
    for (i = 0; i < criteria.length; i++) out("  " + criteria[i]);

    // The engine refuses the interval (error 3004) where its half-width lies
    // beyond the largest double (errors near that size): the forecasts are
    // printed without it. A bound beyond the largest double is printed as
    // such rather than as a number.
    var intervalRefused = false, largest = num(1.7976931348623157e308, 1);
    try {
        series.CalculateConfidenceInterval(n - 1, n, 0.95);
    } catch (err) {
        if (engineCode(err) != 3004) throw err;
        intervalRefused = true;
    }
    out(intervalRefused
        ? "  forecasts, without the engine's 95% fit-error interval: its half-width (1.25 MAE t g(h)) lies beyond " +
          "the largest double, " + largest + " (engine error 3004):"
        : "  forecasts with the engine's 95% fit-error interval (1.25 MAE t g(h), not a model-based interval):");
    var rows = [], beyond = false;
    function bound(x) {
        if (isFinite(x)) return num(x, 1, level, last);
        beyond = true;
        return (x < 0 ? "< -" : "> ") + largest;
    }
    for (i = n; i < series.NumObservations; i++) {
        o = series.Observation(i);
        var f = o.Statistic(QD_FORECAST), label = labelAfter(data.labels, data.calendar, i - n + 1);
        if (intervalRefused) {
            rows.push([label, num(f, 1, level, last)]);
            continue;
        }
        var w = o.Statistic(QD_CONFIDENCE_INTERVAL);
        rows.push([label, num(f, 1, level, last), "[" + bound(f - w) + ",", bound(f + w) + "]"]);
    }
    var lines = tableLines(rows, "lrrr", "    ");
    for (i = 0; i < lines.length; i++) out(lines[i]);
    if (beyond)
        out("  Note: a bound shown as > " + largest + " or < -" + largest + " lies beyond the largest double: " +
            "the forecast and the half-width are numbers, their sum or difference is not.");
    if (periods > n)
        out("  Caution: " + periods + " forecasts from " + n + " values: the method has seen fewer periods than it " +
            "forecasts, and the forecasts far beyond the data rest on very little (the interval does not show it).");
    var negative = 0, firstNegative = -1;
    for (i = n; i < series.NumObservations; i++)
        if (series.Observation(i).Statistic(QD_FORECAST) < 0) {
            negative++;
            if (firstNegative < 0) firstNegative = i - n + 1;
        }
    if (negative > 0 && !belowZero)
        out("  Note: " + (negative == 1 ? "a forecast is" : negative + " forecasts are") + " below zero (from " +
            labelAfter(data.labels, data.calendar, firstNegative) + " on), although no value of the series is: " +
            "the method carries the series' fall on past zero. Where the data cannot be negative, read them as 0.");
}

// With a hold-out the selection replaces outliers only on its copy of the
// values before the hold-out, to rank the candidates; the winner is fitted
// on the data as they are. The same selection without a hold-out on those
// values makes the same replacements and hands them back: "label value
// (replaced by x)" for each.
function flaggedOutliers(data, count, season) {
    var flagged = [], last = lastDigit(data, 0);
    try {
        var m = new ActiveXObject("MatrixX.MatrixX.1");
        for (var j = 0; j < count; j++) m.AddObservation(0, data.columns[0][j], engineText(data.labels[j]));
        var s = m.Series(0);
        s.Selvane(0, 0, QD_MEAN_ABSOLUTE_ERROR, seasonalSetting(season), 1, 0);
        for (j = 0; j < count; j++) {
            var o = s.Observation(j);
            if (o.NumStatistics(QD_MEASUREMENT) > 0)
                flagged.push(shown(data.labels[j], 200) + " " + num(o.StatValueObs(QD_MEASUREMENT), 2, undefined, last) +
                             " (replaced there by " + num(s.Value(j), 2, undefined, last) + ")");
        }
    } catch (err) {
        // Nothing to say when the copy's selection cannot run.
    }
    return flagged;
}

// The number of constants a method fits, for the degrees of freedom of the
// residual check.
function fittedParameters(series) {
    var code = series.ForecastMethodNumber;
    if (code == BOX_JENKINS) {
        var k = 0;
        for (var t = 2049; t <= 2052; t++) k += series.Statistic(t);
        return k;
    }
    return code == HOLT_WINTERS ? 3 : code == HOLT ? 2 : code == EXPONENTIAL_SMOOTHING || code == CROSTON ? 1 : 0;
}

// The fit criteria and the Ljung-Box check of the residuals.
function checks(series, n, exact, criteria) {
    var parts = [];
    if (criteria.error !== undefined)
        parts.push("AIC and BIC not computed: " + criteria.error);
    else if (exact)
        parts.push("AIC and BIC not defined: an exact fit (the errors of the fit are zero within the rounding of " +
                   "the data, and the logarithm of their sum of squares has no finite value)");
    else
        parts.push("AIC " + num(criteria.aic, 2) + ", BIC " + num(criteria.bic, 2) +
                   " (the engine's scale, from the squared errors of the fit: n (ln 2 pi + 1 + ln(SSE / n)) + 2k, " +
                   "BIC with k ln n; compare them between methods on these data only)");
    // Residuals from the first fitted value on.
    var first = 0;
    while (first < n && series.Observation(first).NumStatistics(QD_FORECAST) == 0) first++;
    var fitted = fittedParameters(series);
    var count = n - first, lags = Math.max(Math.min(Math.max(Math.round(Math.sqrt(count)), 1), 24), fitted + 1);
    var df = lags - fitted;
    if (count - lags >= 2) {
        try {
            series.CalculateLjungBox(n - 1, count, lags);
            var q = series.Statistic(QD_LJUNG_BOX);
            if (!isFinite(q)) {
                parts.push("Ljung-Box on the residuals Q(" + lags + ") n/a (the engine's value is not finite)");
                return parts;
            }
            var p = chiSquareUpper(q, df);
            parts.push("Ljung-Box on the residuals Q(" + lags + ") " + num(q, 2) + " with " + df + " degree" +
                       (df == 1 ? "" : "s") + " of freedom (" + lags + " lags less the " + fitted + " fitted " +
                       (fitted == 1 ? "constant" : "constants") + " of the method), p " +
                       (p < 0.0005 ? "< 0.001" : num(p, 3)) +
                       (p < 0.05 ? " (autocorrelation left in the residuals)" : " (no evidence of autocorrelation)"));
        } catch (err) {
            parts.push("Ljung-Box not computed: " + engineReason(err));
        }
    }
    return parts;
}

// P(X > q) for X chi-square with k degrees of freedom (regularised upper
// incomplete gamma function, series or continued fraction).
function chiSquareUpper(q, k) {
    if (!(q > 0)) return 1;
    var a = k / 2, x = q / 2, lnGammaA = logGamma(a);
    if (x < a + 1) {
        var term = 1 / a, sum = term;
        for (var i = 1; i < 1000; i++) {
            term *= x / (a + i);
            sum += term;
            if (term < sum * 1e-15) break;
        }
        return Math.max(0, 1 - sum * Math.exp(-x + a * Math.log(x) - lnGammaA));
    }
    var b = x + 1 - a, c = 1 / 1e-300, d = 1 / b, h = d;
    for (var j = 1; j < 1000; j++) {
        var an = -j * (j - a);
        b += 2;
        d = an * d + b;
        if (Math.abs(d) < 1e-300) d = 1e-300;
        c = b + an / c;
        if (Math.abs(c) < 1e-300) c = 1e-300;
        d = 1 / d;
        var delta = d * c;
        h *= delta;
        if (Math.abs(delta - 1) < 1e-15) break;
    }
    return Math.exp(-x + a * Math.log(x) - lnGammaA) * h;
}

function logGamma(z) {
    var g = [76.18009172947146, -86.50532032941677, 24.01409824083091, -1.231739572450155,
             0.1208650973866179e-2, -0.5395239384953e-5];
    var x = z, y = z, tmp = x + 5.5, ser = 1.000000000190015;
    tmp -= (x + 0.5) * Math.log(tmp);
    for (var j = 0; j < 6; j++) ser += g[j] / ++y;
    return -tmp + Math.log(2.5066282746310005 * ser / x);
}

// ---- the hold-out check ------------------------------------------------

function allPositive(values, count) {
    for (var i = 0; i < count; i++) if (!(values[i] > 0)) return false;
    return true;
}

// Intermittent demand: at least as many zeros as other values.
function intermittent(values, count) {
    var zeros = 0;
    for (var i = 0; i < count; i++) if (values[i] == 0) zeros++;
    return 2 * zeros >= count;
}

// One period's terms of the sMAPE, 200 |x - f| / (|x| + |f|), and of the
// MAPE, 100 |x - f| / |x|, without an overflow on the way: near the largest
// double the difference and the sum are formed from the halves. The
// magnitudes in the sMAPE's denominator keep each term within 0 to 200 for
// data of either sign (a signed sum can be 0 or negative where the data
// cross zero); a period whose actual value and forecast are both zero adds 0.
function smapeTerm(x, f) {
    var diff = Math.abs(x - f), sum = Math.abs(x) + Math.abs(f);
    if (!isFinite(diff) || !isFinite(sum)) { diff = Math.abs(x / 2 - f / 2); sum = Math.abs(x / 2) + Math.abs(f / 2); }
    return sum == 0 ? 0 : 200 * (diff / sum);
}
function mapeTerm(x, f) {
    var diff = Math.abs(x - f);
    return isFinite(diff) ? 100 * (diff / Math.abs(x)) : 100 * (Math.abs(x / 2 - f / 2) / Math.abs(x / 2));
}

// Whether a value of the hold-out table prints as zero there (0.0, or 0.00
// and so on with the data's decimals, or a value within the data's
// rounding of zero): the measures count it as the
// 0 the table shows, so that a row can be recomputed from the table.
function printsAsZero(x, level, last) {
    return isFinite(x) && !/[1-9]/.test(num(x, 1, level, last).replace(/e.*$/, ""));
}

// The selection's defaults rank the candidates by their sum of squared
// errors. Where the squares add up beyond the largest double (errors of
// order 1e154 and more), the engine's error statistic refuses the sum (its
// 3004, whose catalogue text "Divided by zero" would tell a user nothing),
// and the selection has no figure to rank by.
function squaresBeyondDouble(err) {
    var text = String(err.description || "");
    return /Error: 3004\b/.test(text) && /File: [^\r\n]*SeriesComputeError\b/.test(text);
}
function squaresReason(level) {
    var order = Math.floor(Math.log(level) / Math.LN10);
    return "the defaults rank the methods by their sum of squared errors, beyond the largest double (1.8e308) on values of " +
        "order 1e" + order;
}

function holdOutCheck(out, data, season, loadSeries) {
    var values = data.columns[0], labels = data.labels, n = labels.length;
    var held = Math.max(season, 4);
    out("");
    if (n - held < 8) {
        out("Too few observations for a hold-out check: holding back " + held + " periods needs at least " +
            (held + 8) + " observations, the series has " + n + ".");
        return;
    }
    var base = n - held, seasonal = season > 1, level = largestMagnitude(values), last = lastDigit(data, 0);
    var positive = allPositive(values, base), sparse = intermittent(values, base);
    var methods = [
        {name: "selection, recommended settings (" + recommendedCall(held, season) + ")",
         run: function (s) { s.Selvane(0, held, QD_COMPUTE, seasonalSetting(season), 1, QD_COMPUTE); }, selection: true},
        {name: "selection, defaults (Selvane 0, " + held + ")",
         run: function (s) { s.Selvane(0, held); }, selection: true, squares: true}
    ];
    var notes = [];
    for (var z = base; z < n; z++)
        if (printsAsZero(values[z], level, last)) {
            notes.push("MAPE is not defined (-): a held-back value is zero.");
            break;
        }
    if (sparse)
        methods.push({name: "Croston (intermittent demand)",
                      run: function (s) { s.ForecastCroston(0, held, QD_COMPUTE); }});
    if (seasonal) {
        methods.push({name: "Holt-Winters, " + (positive ? "multiplicative" : "additive"),
                      run: function (s) { s.ForecastHoltWinters(0, season, held, -3, -3, -3, positive ? 2 : 1); }});
        methods.push({name: "Box-Jenkins (0,1,1)(0,1,1)" + season + (positive ? ", log" : ""),
                      run: function (s) {
                          s.ForecastBoxJenkins(-2, -1, held, QD_COMPUTE, 0, 1, 1, 0, 1, 1, season, 1, positive ? 3 : 1);
                      }});
        if (!positive) notes.push("the log Box-Jenkins model is skipped: a value is zero or negative, " +
                                  "and the logarithm needs positive values.");
    } else {
        methods.push({name: "Holt", run: function (s) { s.ForecastDoubleExponentialSmoothingHolt(0, held, -3, -3); }});
    }
    methods.push({name: "simple exponential smoothing",
                  run: function (s) { s.ForecastExponentialSmoothing(0, QD_COMPUTE, held); }});

    out("Hold-out check: " + shown(labels[base], 200) + " to " + shown(labels[n - 1], 200) + " (" + held +
        " periods) held back, forecast from the " + base + " observations before them.");
    if (held > base)
        out("  Caution: " + held + " periods forecast from " + base + " values: the methods have seen fewer periods " +
            "than they forecast, and the errors far from the origin rest on very little.");
    var table = [], applicable = [];
    for (var k = 0; k < methods.length; k++) {
        var method = methods[k], s = loadSeries(base), row = {name: method.name};
        try {
            method.run(s);
        } catch (err) {
            row.reason = method.squares && squaresBeyondDouble(err) ? squaresReason(level) : engineReason(err);
            table.push(row);
            continue;
        }
        var forecasts = [], smape = 0, mape = 0;
        for (var j = 0; j < held; j++) {
            var x = values[base + j], f = s.Value(base + j);
            // A forecast or a value that the table prints as zero counts as
            // zero (a forecast of -2.2e-16 or -0.04 beside an actual 0.0
            // would count as 200 in the sMAPE).
            if (printsAsZero(f, level, last)) f = 0;
            if (printsAsZero(x, level, last)) x = 0;
            forecasts.push(f);
            smape += smapeTerm(x, f);
            mape += x == 0 ? NaN : mapeTerm(x, f);
        }
        if (method.selection) row.name += " chose " + methodName(s.ForecastMethodNumber);
        row.forecasts = forecasts;
        row.smape = smape / held;
        row.mape = mape / held;
        row.column = applicable.length + 1;
        applicable.push(row);
        table.push(row);
    }

    // The rows with figures make the columns; a not-applicable row gives
    // its reason after the method's name.
    var rows = [["", "method", "sMAPE", "MAPE"]], t, r;
    for (t = 0; t < table.length; t++) {
        r = table[t];
        rows.push(r.reason ? ["", r.name, "", ""] : ["(" + r.column + ")", r.name, num(r.smape, 2, 100),
                                                      isFinite(r.mape) ? num(r.mape, 2, 100) : "-"]);
    }
    var lines = tableLines(rows, "llrr", "  ");
    var nameEnd = 2 + String(rows[0][0]).length;
    for (t = 0; t < rows.length; t++) nameEnd = Math.max(nameEnd, 2 + String(rows[t][0]).length);
    for (t = 0; t < table.length; t++)
        if (table[t].reason)
            lines[t + 1] = lines[t + 1].substring(0, nameEnd + 2 + table[t].name.length) +
                "  not applicable: " + table[t].reason;
    out("");
    for (t = 0; t < lines.length; t++) out(lines[t]);
    for (t = 0; t < notes.length; t++) out("  Note: " + notes[t]);
    if (applicable.length == 0) return;

    rows = [["period", "actual"]];
    for (var c = 0; c < applicable.length; c++) rows[0].push("(" + applicable[c].column + ")");
    for (var row = 0; row < held; row++) {
        var cells = [shown(labels[base + row], 200), num(values[base + row], 1, level, last)];
        for (c = 0; c < applicable.length; c++) cells.push(num(applicable[c].forecasts[row], 1, level, last));
        rows.push(cells);
    }
    var align = "l";
    for (c = 1; c < rows[0].length; c++) align += "r";
    out("");
    lines = tableLines(rows, align, "  ");
    for (t = 0; t < lines.length; t++) out(lines[t]);
    out("  (1) to (" + applicable.length + "): the methods numbered above. sMAPE = mean of " +
        "200 |x - f| / (|x| + |f|) (0 where both are 0), MAPE = mean of 100 |x - f| / |x|, in percent.");
}

// ---- the job -----------------------------------------------------------

// Runs the job on the arguments (an array of texts), printing the report
// through out and a refusal or an error through err (out when not given);
// returns the exit status.
function forecastMain(argv, out, err) {
    err = err || out;
    try {
        return runJob(argv, out);
    } catch (e) {
        if (e instanceof Refusal) {
            var lines = String(e.text).split("\n");
            for (var i = 0; i < lines.length; i++) err(lines[i]);
            return e.status;
        }
        // The engine's own errors carry its catalogue's text and number: the
        // data's. Anything else (an object that cannot be created, a host
        // error) is a failure of the job, not of the file.
        if (/Error: \d+/.test(String(e.description || ""))) {
            err("error: " + engineReason(e));
            return 1;
        }
        err("error: the job failed: " + engineReason(e) + "; this is not a fault of the data file. Run the job again.");
        return 3;
    }
}

function runJob(argv, out) {
    if (argv.length < 1 || argv.length > 3)
        refuse(2, (argv.length < 1 ? "FILE is missing." : "too many arguments (" + argv.length + ").") + "\n" + USAGE);
    var periods = argv.length > 1 ? wholeNumberArgument(argv[1], "PERIODS", 1, MAX_PERIODS,
                                                        "the number of periods to forecast") : 12;
    var seasonGiven = argv.length > 2 ? wholeNumberArgument(argv[2], "SEASON", 1, MAX_SEASON,
                                                            "periods per year; 1 for data without a season") : 0;
    var fso = new ActiveXObject("Scripting.FileSystemObject");
    var path = argv[0], data = readTable(fso, path), n = data.labels.length;
    data.calendar = data.labelled ? calendarOf(path, data) : null;

    var season, seasonFrom;
    if (seasonGiven > 0) {
        season = seasonGiven;
        seasonFrom = "SEASON argument";
    } else if (data.calendar != null) {
        season = data.calendar.season;
        seasonFrom = data.calendar.seasonFrom;
    } else {
        season = 1;
        seasonFrom = "labels of no known calendar";
    }

    // One matrix, one series per value column.
    var loadMatrix = function () {
        var m = new ActiveXObject("MatrixX.MatrixX.1");
        for (var c = 0; c < data.columns.length; c++) {
            for (var i = 0; i < n; i++) m.AddObservation(c, data.columns[c][i], engineText(data.labels[i]));
            m.Series(c).Description = engineText(data.names[c]);
        }
        return m;
    };
    var matrix = loadMatrix(), c, i;
    var loadSeries = function (count) {
        var m = new ActiveXObject("MatrixX.MatrixX.1");
        for (var j = 0; j < count; j++) m.AddObservation(0, data.columns[0][j], engineText(data.labels[j]));
        return m.Series(0);
    };

    out("Series \"" + shown(data.names[0], 200) + "\"" + (data.names.length > 1 ? " and " + (data.names.length - 1) + " more" : "") +
        ": " + n + " observations, " + shown(data.labels[0], 200) + " to " + shown(data.labels[n - 1], 200));
    if (data.headerNote) out("  " + data.headerNote);
    if (data.unreadDates && seasonGiven == 0)
        out("  The labels look like " + data.unreadDates + ": no season is taken from them, and the forecasts are " +
            "labelled " + labelAfter(data.labels, null, 1) + ", " + labelAfter(data.labels, null, 2) + ", ... Give " +
            "the season as the SEASON argument (the third: 12 for monthly data, 4 quarterly, 24 hourly with a daily " +
            "cycle, 1 none), or write the labels as 1949-01, 1949-Q1 or 1949-01-31.");
    if (data.calendar != null && data.calendar.reversed)
        out("  The file is newest first (lines " + data.lines[n - 1] + " to " + data.lines[0] +
            "): its lines are taken in reverse order, oldest first.");
    out("");
    out("Automatic method selection, recommended settings (" + recommendedCall(periods, season) + "):");
    var rollBack = selectionHoldOut(n);
    out("  season: " + (season > 1 ? season + " periods" : "none") + " (from the " + seasonFrom + ")" +
        "; hold-out and error measure computed: " + (rollBack > 0 ? "the last " + rollBack +
        " periods held back, a rolling-origin absolute error" : "no hold-out for fewer than 15 values, the BIC"));
    var how = {rollBack: rollBack, season: season,
               criterion: rollBack > 0 ? "a rolling-origin error over the last " + rollBack + " periods"
                   : "their BIC over the data",
               explained: rollBack > 0 ? "    (fitted on the values before them, each candidate forecasts to the end " +
                   "from each of " + rollBack + " origins in turn; the mean absolute errors of its first 1, 2, ... " +
                   "forecasts from every origin are added up)" : ""};

    // Every series of the matrix at once; where one refuses, series by
    // series, so that the others still get their forecasts.
    var failures = [];
    try {
        matrix.Selvane(0, periods, QD_COMPUTE, seasonalSetting(season), 1, QD_COMPUTE);
    } catch (err) {
        matrix = loadMatrix();
        for (c = 0; c < data.columns.length; c++) {
            var s = matrix.Series(c);
            try {
                s.Selvane(0, periods, QD_COMPUTE, seasonalSetting(season), 1, QD_COMPUTE);
            } catch (err2) {
                // Exponential smoothing with its alpha fitted instead.
                failures[c] = {reason: engineReason(err2)};
                try {
                    s.ForecastExponentialSmoothing(0, QD_COMPUTE, periods);
                } catch (err3) {
                    failures[c].fallback = engineReason(err3);
                }
            }
        }
    }
    var first = matrix.Series(0);
    if (failures[0]) {
        out("  the selection does not apply to these data: " + failures[0].reason);
        if (failures[0].fallback)
            refuse(1, "  exponential smoothing does not apply either: " + failures[0].fallback);
        out("  exponential smoothing with a fitted alpha instead:");
    }
    reportSeries(out, first, data, periods, season, how);

    if (data.columns.length > 1) {
        out("");
        out("Every series (" + data.columns.length + "), the same settings:");
        var rows = [["series", "chosen", "fit MAPE", "first forecast", "last forecast"]], notes = [];
        for (c = 0; c < data.columns.length; c++) {
            s = matrix.Series(c);
            if (failures[c] && failures[c].fallback) {
                rows.push([shown(data.names[c], 200), "none (*)", "", "", ""]);
                notes.push("  (*) " + data.names[c] + ": the selection does not apply (" + failures[c].reason +
                           "), nor exponential smoothing (" + failures[c].fallback + ").");
                continue;
            }
            var chosen = methodName(s.ForecastMethodNumber) + (failures[c] ? " (*)" : "");
            if (failures[c]) notes.push("  (*) " + data.names[c] + ": the selection does not apply (" +
                                        failures[c].reason + "); exponential smoothing instead.");
            s.CalculateMeanAbsolutePercentageError(n - 1, n);
            var allZero = zeroCount(data.columns[c]) == n, columnLevel = largestMagnitude(data.columns[c]),
                columnLast = lastDigit(data, c);
            rows.push([shown(data.names[c], 200), chosen,
                       allZero ? "-" : num(100 * s.Statistic(QD_MEAN_ABSOLUTE_PERCENTAGE_ERROR), 2, 100) + "%",
                       labelAfter(data.labels, data.calendar, 1) + " " + num(s.Value(n), 1, columnLevel, columnLast),
                       labelAfter(data.labels, data.calendar, periods) + " " +
                       num(s.Value(n + periods - 1), 1, columnLevel, columnLast)]);
        }
        var lines = tableLines(rows, "llrrr", "  ").concat(notes);
        for (i = 0; i < lines.length; i++) out(lines[i]);
    }

    holdOutCheck(out, data, season, loadSeries);
    return 0;
}

if (typeof FORECAST_JS_AS_LIBRARY == "undefined") {
    var argv = [];
    for (var a = 0; a < WScript.Arguments.length; a++) argv.push(WScript.Arguments(a));
    var environment = null, echo = function (text) { WScript.Echo(text); };
    try {
        environment = new ActiveXObject("WScript.Shell").Environment("PROCESS");
        var usage = environment("QD_MAIN_JOB_USAGE");
        if (usage) USAGE = usage;
    } catch (err) {
        // The client's own usage line.
    }
    // Under the main job the report and the refusals go to files that it
    // names (UTF-16, LF line ends), which it passes on as standard output
    // and standard error in UTF-8; run by hand, to the console.
    var reportStream = outputFile(environment, "QD_MAIN_JOB_REPORT"), errorStream = outputFile(environment, "QD_MAIN_JOB_ERRORS");
    var status = forecastMain(argv, reportStream ? function (text) { reportStream.Write(text + "\n"); } : echo,
                              errorStream ? function (text) { errorStream.Write(text + "\n"); } : standardError());
    if (reportStream) reportStream.Close();
    if (errorStream) errorStream.Close();
    WScript.Quit(status);
}

// A text file named by an environment variable, opened for writing in
// UTF-16; null when the variable is not set.
function outputFile(environment, name) {
    var path = environment ? environment(name) : "";
    if (!path) return null;
    return new ActiveXObject("Scripting.FileSystemObject").OpenTextFile(path, 2, true, -1);
}

// The script host's standard error where it has one (Wine's has not: the
// console then).
function standardError() {
    try {
        var stream = WScript.StdErr;
        stream.Write("");
        return function (text) { stream.WriteLine(text); };
    } catch (err) {
        return function (text) { WScript.Echo(text); };
    }
}
