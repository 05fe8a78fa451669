// The floor for the window's start: one Qt Quick window with one text, nothing else.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { visible: true; width: 600; height: 300; color: \"#171419\"\n"
                    "Text { x: 22; y: 26; text: \"Tamsin Vale\"; color: \"white\"; font.pixelSize: 24 } }");
    return engine.rootObjects().isEmpty() ? 1 : application.exec();
}
