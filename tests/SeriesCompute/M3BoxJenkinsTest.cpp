// Box-Jenkins on the M3 series: the chosen model does not depend on the
// data's unit.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ComputeTestSupport.h"
#include "M3TestData.h"
#include "Matrix/QuantityTypes.h"
#include "SeriesCompute/SeriesForecastBoxJenkinsNew.h"


namespace {

// The chosen model does not depend on the data's unit: the search's stop
// rule is relative to the sum of squares and the models are ranked on a
// criterion free of the unit. M3 series whose chosen model changed at a
// thousand times or a thousandth of their values when the stop rule was
// absolute and the BIC band moved with the unit; N821 (quarterly, on
// logarithms), whose joint steps crawl along the edge of an MA(2) triangle
// and, at a thousandth, took a point left a rounding unit inside the edge
// for one off it, stopped short and chose another seasonal order.
TEST(BoxJenkinsForecast, ChosenModelFreeOfTheDatasUnit)
{
    const auto& all = m3test::allSeries();
    ASSERT_EQ(all.size(), 3003u);
    for (std::size_t number : {15u, 25u, 78u, 821u, 2728u}) {
        const m3test::Labelled& l = all[number - 1];
        SCOPED_TRACE(testing::Message() << "N" << number);
        std::vector<double> chosen[3];
        const double units[3] = {1.0, 1e3, 1e-3};
        for (int u = 0; u < 3; ++u) {
            std::vector<double> values;
            for (double v : l.series.values)
                values.push_back(v * units[u]);
            Series s;
            fillSeries(s, values);
            const std::int32_t S = l.period == 1 ? 0 : l.period;
            SeriesForecastBoxJenkinsNew bj(QD_LAST, QD_ALL, 6, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE,
                                           QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, S, true, QD_OPTIMIZE_TRANSFORM);
            bj.compute(s, 1);
            for (std::int32_t type : {QD_BOX_JENKINS_NONSEASONAL_P, QD_BOX_JENKINS_NONSEASONAL_D,
                                      QD_BOX_JENKINS_NONSEASONAL_Q, QD_BOX_JENKINS_SEASONAL_P, QD_BOX_JENKINS_SEASONAL_D,
                                      QD_BOX_JENKINS_SEASONAL_Q, QD_LAMDA})
                chosen[u].push_back(s.storedResults.value(type));
        }
        EXPECT_EQ(chosen[1], chosen[0]);
        EXPECT_EQ(chosen[2], chosen[0]);
    }
}

}  // namespace
