// The start-up baseline: an empty Qt window of the editor's size, started like kestrel.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromLatin1("Empty window"));
    window.setFixedSize(632, 453);
    window.show();
    return QApplication::exec();
}
