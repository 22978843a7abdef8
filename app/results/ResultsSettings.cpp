/*
 * Keeps the reader's choices between sessions as keys in one QSettings store. Each call opens a
 * Settings object of its own and lets it go at the end, so there is no state here to keep in step.
 * A getter and its setter share a key and a spelling of the value, so the two have to change
 * together, and a new spelling no longer reads what was stored under the old one.
 */
#include "app/results/ResultsSettings.h"

#include "app/cli/ConfidenceText.h"

#include <QSettings>

namespace {

// The program's one settings file, ~/.config/ttest/ttest.conf.
class Settings : public QSettings
{
public:
    // Naming the organization and the application here makes the store independent of what
    // QCoreApplication has been told.
    Settings() : QSettings(QStringLiteral("ttest"), QStringLiteral("ttest")) {}
};

} // namespace

PictureChoices ResultsSettings::Choices()
{
    const Settings s;
    PictureChoices choices;
    choices.swapped = s.value(QStringLiteral("results/swapped"), false).toBool();
    // Anything but "welch", a missing key included, gives Student; in the same way anything but
    // "en" gives Japanese.
    choices.interval = s.value(QStringLiteral("results/interval")).toString() == u"welch"
                           ? PictureChoices::Interval::Welch
                           : PictureChoices::Interval::Student;
    choices.words = s.value(QStringLiteral("results/words")).toString() == u"en"
                        ? PictureChoices::Words::English
                        : PictureChoices::Words::Japanese;
    // The axis title belongs to the data, not to the reader.
    return choices;
}

void ResultsSettings::SetChoices(const PictureChoices &choices)
{
    Settings s;
    s.setValue(QStringLiteral("results/swapped"), choices.swapped);
    s.setValue(QStringLiteral("results/interval"),
               choices.interval == PictureChoices::Interval::Welch ? QStringLiteral("welch")
                                                                   : QStringLiteral("student"));
    s.setValue(QStringLiteral("results/words"), choices.words == PictureChoices::Words::English
                                                    ? QStringLiteral("en")
                                                    : QStringLiteral("ja"));
}

long double ResultsSettings::Confidence()
{
    // Kept in percent, as typed: 95 gives back 0.95 in the reals' own width.
    const std::optional<long double> kept = ConfidenceText::OfPercent(
        Settings().value(QStringLiteral("results/confidence")).toString());
    // Text that cannot be read as a percentage falls back to 0.95.
    return kept.value_or(0.95L);
}

void ResultsSettings::SetConfidence(long double confidence)
{
    // Seventeen significant digits bring back the same double, and the 'g' format drops trailing
    // zeros, so 0.95 is written as "95".
    Settings().setValue(QStringLiteral("results/confidence"),
                        QString::number(static_cast<double>(confidence * 100), 'g', 17));
}

QByteArray ResultsSettings::Geometry(const char *window)
{
    // The window's name is part of the key, so two windows need different names to keep their
    // places apart. A window with nothing stored gets an empty array.
    return Settings().value(QStringLiteral("geometry/") + QLatin1String(window)).toByteArray();
}

void ResultsSettings::SetGeometry(const char *window, const QByteArray &geometry)
{
    Settings().setValue(QStringLiteral("geometry/") + QLatin1String(window), geometry);
}

QSizeF ResultsSettings::FileSize(bool pixels)
{
    // Pixels and millimetres have a key each, so storing a size in one unit leaves the other as it
    // was. With nothing stored the size is an invalid QSizeF, which the caller has to check for.
    return Settings()
        .value(pixels ? QStringLiteral("picture/pixels") : QStringLiteral("picture/millimetres"))
        .toSizeF();
}

void ResultsSettings::SetFileSize(bool pixels, QSizeF size)
{
    Settings().setValue(
        pixels ? QStringLiteral("picture/pixels") : QStringLiteral("picture/millimetres"), size);
}

double ResultsSettings::FontPoints()
{
    // 0 comes back when no size was stored.
    return Settings().value(QStringLiteral("picture/points"), 0.0).toDouble();
}

void ResultsSettings::SetFontPoints(double points)
{
    Settings().setValue(QStringLiteral("picture/points"), points);
}
