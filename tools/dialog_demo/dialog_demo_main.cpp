// Shows the settings dialog on its own, with a stand-in for the saver window
// that only reports what the dialog asks of it. Used for screenshots and for
// trying the dialog before the saver side is wired.
//
//   mokemoke-dialog-demo [--settings FILE] [--page 1..3] [--range] [--grab PNG]
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>

#include "core/dialog_model/preview_host.h"
#include "linux/dialog/settings_dialog.h"
#include "core/settings/settings_file.h"

namespace {

class ReportingHost : public mokemoke::PreviewHost {
public:
    void set_preview(bool on) override { std::fprintf(stderr, "preview %s\n", on ? "on" : "off"); }
    void set_draw_mode(std::int32_t mode) override { std::fprintf(stderr, "draw mode %d\n", mode); }
    void trail_length_changed() override { std::fprintf(stderr, "trail length changed\n"); }
    // Without a saver window nothing closes the preview by itself.
    void on_preview_closed(std::function<void()>) override {}
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::filesystem::path settings = "mokemoke-dialog-demo.ini";
    int page = 1;
    bool range = false;
    const char* grab = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--settings") && i + 1 < argc) settings = argv[++i];
        else if (!std::strcmp(argv[i], "--page") && i + 1 < argc) page = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--range")) range = true;
        else if (!std::strcmp(argv[i], "--grab") && i + 1 < argc) grab = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--settings FILE] [--page 1..3] [--range] [--grab PNG]\n", argv[0]);
            return 2;
        }
    }

    mokemoke::RayStyle style;
    mokemoke::SettingsFile(settings).load_style(style, "RayStyle");
    if (range) {
        style.speed_change_chance = 0.5f;
        style.speed_min = 100;
        style.speed_max = 1500;
        style.width_change_chance = 0.25f;
        style.width_min = 5;
        style.width_max = 400;
    }
    ReportingHost host;
    mokemoke::qt::SettingsDialog dialog(style, settings, host);
    QObject::connect(&dialog, &mokemoke::qt::SettingsDialog::end_program, &app, &QApplication::quit);
    if (page >= 1 && page <= 3) dialog.control<QTabBar>("TabStrip1")->setCurrentIndex(page - 1);
    dialog.show();

    if (grab) {
        QTimer::singleShot(700, &app, [&] {
            const QPixmap shot = dialog.screen()->grabWindow(dialog.winId());
            const bool saved = shot.save(QString::fromLocal8Bit(grab));
            if (!saved) std::fprintf(stderr, "could not write %s\n", grab);
            app.exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
