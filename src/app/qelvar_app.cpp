#include "app/qelvar_app.h"

#include "app/command_line.h"
#include "app/companion.h"
#include "app/main_window.h"
#include "app/qt_user_prompts.h"
#include "app/single_instance.h"
#include "device/main_window_messages.h"
#include "platform/autostart.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/product.h"
#include "platform/termination_signal.h"
#include "profiles/profile_image.h"
#include "skin/skin_style.h"
#include "virtualkb/virtual_data_folder.h"
#include "virtualkb/virtual_hid_transport.h"

#include <QApplication>
#include <QFontDatabase>
#include <QSocketNotifier>
#include <QSystemTrayIcon>

#include <cstdio>
#include <future>
#include <iostream>
#include <memory>

#include <malloc.h>

namespace qelvar {
namespace {

// Blocks of this size and more are mapped on their own (glibc's initial threshold, which it
// would otherwise raise after the first such block is freed).
constexpr int kLargeBufferBytes = 128 * 1024;

} // namespace

int CQelvarApp::Run(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    const CommandLine cl = ParseCommandLine(args);
    if (const std::optional<int> status = EarlyExit(cl, std::cout, std::cerr))
        return *status;
    if (cl.kill) {
        // No window is needed to end the running instance: this works without a display too.
        QCoreApplication core(argc, argv);
        if (SingleInstance::SendToFirst(kMsgKill, kWordKill))
            SingleInstance::WaitForFirstToEnd(3000);
        return 0;
    }

    // Large buffers (decoded pictures) go back to the system when freed, whichever thread made
    // them, rather than staying in the heap for the life of the program.
    mallopt(M_MMAP_THRESHOLD, kLargeBufferBytes);
    QApplication app(argc, argv);
    // The font database fills itself from the system's font configuration when text is first
    // laid out; filled here meanwhile, the window's first texts need not wait for it.
    std::future<void> fonts = std::async(std::launch::async, [] { QFontDatabase::families(); });
    QApplication::setApplicationName(QStringLiteral("qelvar"));
    QApplication::setApplicationDisplayName(QStringLiteral("Z713RGB V2 Keyboard"));
    // The desktop matches the windows to the launcher "qelvar.desktop" (name and icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("qelvar"));
    QApplication::setQuitOnLastWindowClosed(false);
    UseSkinTooltipColours();
    InitPaths();
    if (const std::string problem = LanguageFileProblem(); !problem.empty())
        std::fprintf(stderr, "qelvar: %s\n", problem.c_str());

    SingleInstance instance;
    if (!instance.Acquire()) {
        SingleInstance::SendToFirst(kMsgOpen, kWordOpen);
        return 0;
    }

    // The demo mode: the whole program against the built-in virtual keyboard.
    std::unique_ptr<VirtualHidTransport> demo;
    std::unique_ptr<VirtualDataFolder> demoData;
    if (cl.virtualKeyboard) {
        demo = std::make_unique<VirtualHidTransport>();
        auto keyboard =
            demo->AddKeyboard(cl.virtualModel == 128 ? VirtualKeyboardConfig::Model128()
                                                     : VirtualKeyboardConfig::Model126());
        std::string error;
        if (!cl.virtualState.empty() && !keyboard->AttachStateFile(cl.virtualState, &error)) {
            std::fprintf(stderr, "qelvar: %s\n", error.c_str());
            return 1;
        }
        // The demo keyboard's working files are its own, never the real keyboard's.
        demoData = std::make_unique<VirtualDataFolder>(cl.virtualState);
        SetHidTransport(demo.get());
    }

    StartCompanionProgram(GetProgramPaths().companionProgram);
    RefreshAutostart(QCoreApplication::applicationFilePath().toStdString());

    QtUserPrompts prompts;
    SetUserPrompts(&prompts);
    MainWindowOptions options;
    options.startHidden = cl.startHidden;
    options.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    int status = 0;
    // The session's end (or Ctrl+C) ends the program as "/Kill" does, in order.
    TerminationSignal termination;
    termination.Install();
    {
        CQelvarDlg window(options);
        prompts.SetParentWindow(&window);
        QObject::connect(&instance, &SingleInstance::messageReceived, &window,
                         &CQelvarDlg::OnInstanceMessage);
        if (termination.Descriptor() >= 0) {
            auto* ending =
                new QSocketNotifier(termination.Descriptor(), QSocketNotifier::Read, &window);
            QObject::connect(ending, &QSocketNotifier::activated, &window, [&] {
                if (termination.Take())
                    window.OnInstanceMessage(kMsgKill, kWordKill);
            });
        }
        if (!window.OnInitDialog()) {
            std::fprintf(stderr, "qelvar: the skin beside the program cannot be loaded\n");
            status = 1;
        } else {
            status = QApplication::exec();
        }
        instance.Release(); // a next instance may start while this one tidies up
        window.FinishShutdown();
        prompts.SetParentWindow(nullptr);
    }
    SetUserPrompts(nullptr);
    SetHidTransport(nullptr);
    return status;
}

} // namespace qelvar
