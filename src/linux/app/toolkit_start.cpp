#include "linux/app/toolkit_start.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <utility>
#include <vector>

namespace mokemoke::qt {
namespace {

struct HeldMessage {
    QtMsgType type;
    // Qt's own static texts, which live as long as the program.
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

// The message handler is a plain function: its state is here, used only
// while the application object is being made, on the one thread there is.
std::vector<HeldMessage>* held = nullptr;
std::function<void(const std::string&)>* reporter = nullptr;

void while_starting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        held->push_back({type, context.file, context.line, context.function, context.category, text});
        return;
    }
    // The warnings say why, the last one last; the fatal message only says
    // to reinstall.
    std::string why;
    for (const HeldMessage& m : *held) why += m.text.toStdString() + "\n";
    if (held->empty()) why = text.toStdString();
    (*reporter)(why);
    std::fflush(nullptr);
    // Not exit(): Qt is half made and its destructors must not run.
    std::_Exit(1);
}

}  // namespace

std::unique_ptr<QApplication> start_toolkit(int& argc, char** argv,
                                            std::function<void(const std::string&)> report) {
    std::vector<HeldMessage> messages;
    held = &messages;
    reporter = &report;
    const QtMessageHandler previous = qInstallMessageHandler(while_starting);
    // A server that closes the connection at once would end us by SIGPIPE
    // on the first request, before Qt could say anything. Only while Qt
    // starts: an ignored signal would be passed on to every program started
    // from ours (a web browser from the About box).
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &before);
    auto app = std::make_unique<QApplication>(argc, argv);
    ::sigaction(SIGPIPE, &before, nullptr);
    qInstallMessageHandler(previous);
    held = nullptr;
    reporter = nullptr;
    for (const HeldMessage& m : messages) {
        const QMessageLogContext context(m.file, m.line, m.function, m.category);
        qt_message_output(m.type, context, m.text);
    }
    return app;
}

bool toolkit_threads_available(std::string& why) {
    // As many at once as Qt keeps, with the default stack each, as its
    // threads have.
    constexpr int count = 3;
    pthread_t threads[count];
    int started = 0, error = 0;
    for (; started < count; ++started) {
        error = ::pthread_create(&threads[started], nullptr, [](void*) -> void* { return nullptr; }, nullptr);
        if (error != 0) break;
    }
    for (int i = 0; i < started; ++i) ::pthread_join(threads[i], nullptr);
    if (error == 0) return true;
    why = std::strerror(error);
    return false;
}

}  // namespace mokemoke::qt
