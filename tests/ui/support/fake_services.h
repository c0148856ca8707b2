/*
 * Recording fakes for the message, progress, file dialog, prompt and desktop services. Each call
 * is appended to a public vector that tests inspect afterwards, and answers come from the front of
 * a queue that tests fill beforehand. When a queue runs dry, a message box returns its default
 * button, while dialogs and prompts return no value. The desktop fake answers with a fixed flag.
 */
#pragma once
// Recording stand-ins for the UI services, answering from a script.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/services/file_dialog_service.h"
#include "ui/services/message_service.h"
#include "ui/services/progress_service.h"
#include "ui/services/prompt_service.h"

namespace kelto::test {

class TFakeMessages : public ui::IMessageService {
public:
    // Records the box before running WhileShown, so that hook already sees it in Shown; only then
    // is an answer taken.
    int Show(const ui::TMessage& message) override {
        Shown.push_back(message);
        if (WhileShown) WhileShown();
        if (Answers.empty()) return message.DefaultButton();
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    std::vector<ui::TMessage> Shown;
    // Buttons pressed in turn; the default button once they run out.
    std::deque<int> Answers;
    // Runs while each box is up (see TUiTest::BoxesTakeTheFocus).
    std::function<void()> WhileShown;
};

// Records a run's progress as "begin <caption> <total>", "step <k> <panel>"
// and "end".
class TFakeProgress : public ui::IProgressService {
public:
    // For example, Begin("Generate", 3) records "begin Generate 3", as the run-guard test expects.
    void Begin(const std::string& caption, int total) override {
        Calls.push_back("begin " + caption + " " + std::to_string(total));
    }
    void Step(int k, int panel) override { Calls.push_back("step " + std::to_string(k) + " " + std::to_string(panel)); }
    void End() override { Calls.push_back("end"); }
    std::vector<std::string> Calls;
};

class TFakeFileDialogs : public ui::IFileDialogService {
public:
    std::optional<std::string> OpenFile(const ui::TOpenFileRequest& request) override {
        Opens.push_back(request);
        return Next();
    }
    std::optional<std::string> SaveFile(const ui::TSaveFileRequest& request) override {
        Saves.push_back(request);
        return Next();
    }
    // Recorded as one string, "title|folder".
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& folder) override {
        Folders.push_back(title + "|" + folder);
        return Next();
    }
    std::vector<ui::TOpenFileRequest> Opens;
    std::vector<ui::TSaveFileRequest> Saves;
    std::vector<std::string> Folders;
    // One queue feeds open, save and folder calls alike, consumed in the order the calls come.
    std::deque<std::optional<std::string>> Answers;

private:
    std::optional<std::string> Next() {
        if (Answers.empty()) return std::nullopt;
        auto answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

class TFakePrompts : public ui::IPromptService {
public:
    // Recorded as "title|label|initial".
    std::optional<std::string> AskText(const std::string& title, const std::string& label,
                                       const std::string& initial) override {
        Asked.push_back(title + "|" + label + "|" + initial);
        if (Answers.empty()) return std::nullopt;
        auto answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    std::vector<std::string> Asked;
    std::deque<std::optional<std::string>> Answers;
};

class TFakeDesktop : public ui::IDesktopService {
public:
    // The path is recorded even when Opens is false.
    bool OpenPath(const std::string& path) override {
        Opened.push_back(path);
        return Opens;
    }
    std::vector<std::string> Opened;
    // False: the desktop has no program for the file.
    bool Opens = true;
};

} // namespace kelto::test
