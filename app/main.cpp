#include "app/ApplicationTitle.h"
#include "app/FontSubstitutes.h"
#include "app/QtPlatform.h"
#include "app/TForm1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setWindowIcon(QIcon(QStringLiteral(":/icons/ttest.png")));
    InstallFontSubstitutes();

    QtPlatform platform(ApplicationTitle(QString::fromLocal8Bit(argv[0])));
    TForm1 form(platform);
    platform.setParentWindow(&form);
    form.show();
    return application.exec();
}
