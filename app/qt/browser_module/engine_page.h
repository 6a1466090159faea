#pragma once

#include <QPointer>

#include <string>

#include "ui/browser_page.h"

class QWebEngineProfile;
class QWebEnginePage;
class QWebEngineView;
class QWidget;

namespace qingsun {

// One page of the engine in its own named, persistent profile; shown in a view made inside
// `box` when one is given (the program's hidden browser control), without any view otherwise.
class EnginePage : public BrowserPage {
public:
    EnginePage(const BrowserSettings& settings, QWidget* box);
    ~EnginePage() override;

    void load(std::string_view address) override;
    std::shared_ptr<const DocumentRead> startDocumentRead(std::string_view name) override;

private:
    QWebEngineProfile* profile_ = nullptr;
    QWebEnginePage* page_ = nullptr;
    QPointer<QWebEngineView> view_;
};

// Before the engine's first start: a process running as root turns the engine's own sandbox
// off, since the engine refuses to start under root with it on.
void prepareEngineStart();

}  // namespace qingsun
