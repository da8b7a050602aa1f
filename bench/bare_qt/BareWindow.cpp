// The yardstick of the window start: a bare Qt window of zrvcfg's size and kind (borderless,
// fixed size), shown at once. Nothing else is loaded or built.
//   bench_bare_window [WIDTH HEIGHT]     (default 801 x 638)
#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 801;
    const int height = argc > 2 ? std::atoi(argv[2]) : 638;
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(width > 0 ? width : 801, height > 0 ? height : 638);
    window.show();
    return QApplication::exec();
}
