#include "core/Prompt.h"
#include "core/SlipDocument.h"
#include "core/Clock.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(AppTitle());
    auto *label = new QLabel(Today().toString(QStringLiteral("yyyy/MM/dd")), &window);
    window.setCentralWidget(label);
    window.show();
    return app.exec();
}
