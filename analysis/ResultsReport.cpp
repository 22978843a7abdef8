#include "analysis/ResultsReport.h"

#include "analysis/Statistics.h"
#include "textio/Cp932.h"
#include "textio/LineFile.h"
#include "textio/NumberForms.h"

#include <QByteArray>

namespace {

// The labels of one sample's statistics block; their "=" signs line up in
// the first four.
struct BlockLabels
{
    QByteArray mean, variance, sd, unbiasedVariance, unbiasedSd;
};

struct ReportTexts
{
    QByteArray firstVariable = Cp932("第１変数 ==> ");
    QByteArray secondVariable = Cp932("第２変数 ==> ");
    QByteArray data = Cp932("データ =");
    BlockLabels x{Cp932("Xの平均     = "), Cp932("Xの分散     = "), Cp932("Xの標準偏差 = "),
                  Cp932("Xの不偏分散 = "), Cp932("Xの不偏分散の平方根 = ")};
    BlockLabels y{Cp932("Yの平均     = "), Cp932("Yの分散     = "), Cp932("Yの標準偏差 = "),
                  Cp932("Yの不偏分散 = "), Cp932("Yの不偏分散の平方根 = ")};
    QByteArray degreesOfFreedom = Cp932("    自由度 = ");
};

const ReportTexts &Texts()
{
    static const ReportTexts texts;
    return texts;
}

QByteArray General(Extended value, char decimalMark)
{
    return RealToGeneralText(value, 9, 1, decimalMark);
}

// The variable line, an empty line, "データ =" and one line per value:
// "      x[" i "] = " x_i.
void WriteDataBlock(LineFile &file, QByteArrayView variableLabel, QByteArrayView name,
                    const SampleValues &values, const char *valuePrefix, char decimalMark)
{
    WriteLine(file, {variableLabel, name});
    WriteLine(file);
    WriteLine(file, {Texts().data});
    const int32_t n = static_cast<int32_t>(values.size()) - 1;
    for (int32_t i = 1; i <= n; ++i) {
        // Into a buffer on the stack: a sample may hold millions of values.
        char value[RealTextCapacity];
        const int length =
            RealToGeneralChars(values[static_cast<size_t>(i)], 9, 1, decimalMark, value);
        WriteLine(file, {valuePrefix, LineItem(i), "] = ", QByteArrayView(value, length)});
    }
}

void WriteStatisticLine(LineFile &file, QByteArrayView label, Extended value, char decimalMark)
{
    const QByteArray text = General(value, decimalMark);
    WriteLine(file, {label, text});
}

// Mean and sd come from group A; each line of group B is evaluated just
// before it is written, so a failure leaves the lines before it in place.
void WriteStatisticsBlock(LineFile &file, const BlockLabels &labels, Extended mean, Extended ss,
                          Extended sd, int32_t n, char decimalMark)
{
    WriteStatisticLine(file, labels.mean, mean, decimalMark);
    WriteStatisticLine(file, labels.variance, Variance(ss, n), decimalMark);
    WriteStatisticLine(file, labels.sd, sd, decimalMark);
    WriteStatisticLine(file, labels.unbiasedVariance, UnbiasedVariance(ss, n), decimalMark);
    WriteStatisticLine(file, labels.unbiasedSd, UnbiasedSd(ss, n), decimalMark);
}

} // namespace

void WriteResultsReport(LineFile &file, QByteArrayView nameX, const SampleValues &valuesX,
                        QByteArrayView nameY, const SampleValues &valuesY, char decimalMark)
{
    const ReportTexts &texts = Texts();
    const int32_t nx = static_cast<int32_t>(valuesX.size()) - 1;
    const int32_t ny = static_cast<int32_t>(valuesY.size()) - 1;

    WriteLine(file);
    WriteDataBlock(file, texts.firstVariable, nameX, valuesX, "      x[", decimalMark);
    WriteLine(file);
    WriteDataBlock(file, texts.secondVariable, nameY, valuesY, "      y[", decimalMark);

    const BasicStatistics basic = ComputeBasic(valuesX, nx, valuesY, ny);
    WriteLine(file);
    WriteStatisticsBlock(file, texts.x, basic.meanX, basic.ssX, basic.sdX, nx, decimalMark);
    WriteLine(file);
    WriteStatisticsBlock(file, texts.y, basic.meanY, basic.ssY, basic.sdY, ny, decimalMark);

    const PooledStatistics pooled = ComputePooled(basic, nx, ny);
    WriteLine(file);
    const QByteArray t = RealToPatternText(pooled.t, "0.000", decimalMark);
    WriteLine(file, {"t = ", t, texts.degreesOfFreedom, LineItem(pooled.df)});
}
