#pragma once
// The one-line text prompt and opening a file with the desktop's program,
// each behind a replaceable service.

#include <optional>
#include <string>

namespace kelto::ui {

class IPromptService {
public:
    virtual ~IPromptService() = default;
    // The text entered, or nothing when cancelled.
    virtual std::optional<std::string> AskText(const std::string& title, const std::string& label,
                                               const std::string& initial) = 0;
};

IPromptService& Prompts();
IPromptService* SetPromptService(IPromptService* service);

class IDesktopService {
public:
    virtual ~IDesktopService() = default;
    // Opens a local file or folder with the desktop's program for it.
    virtual bool OpenPath(const std::string& path) = 0;
};

IDesktopService& Desktop();
IDesktopService* SetDesktopService(IDesktopService* service);

} // namespace kelto::ui
