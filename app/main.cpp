#include "app/ApplicationTitle.h"
#include "app/FontSubstitutes.h"
#include "app/QtPlatform.h"
#include "app/TForm1.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/icons/ttest.png")));
    InstallFontSubstitutes();
    // Qt's own dialogs speak Japanese too, where Qt's translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qtTexts);

    QtPlatform platform(ApplicationTitle(QString::fromLocal8Bit(argv[0])));
    TForm1 form(platform);
    platform.setParentWindow(&form);
    form.show();
    return application.exec();
}
