#pragma once

#include <QPointer>

#include <string>

#include "ui/browser_page.h"

class QWebEngineProfile;
class QWebEnginePage;
class QWebEngineView;
class QWidget;

namespace qingsun {

// One page of the engine, in its engine's profile; shown in a view made inside `box` when one
// is given (the program's hidden browser control), without any view otherwise.
class EnginePage : public BrowserPage {
public:
    EnginePage(QWebEngineProfile* profile, const CertificateCheck& trustsCertificate, QWidget* box);
    ~EnginePage() override;

    void load(std::string_view address) override;
    std::shared_ptr<const DocumentRead> startDocumentRead(std::string_view name) override;

private:
    QWebEnginePage* page_ = nullptr;
    QPointer<QWebEngineView> view_;
};

// The engine's one named, persistent profile (it keeps its cookies on disk), shared by every
// page it makes: two profiles on one storage name would both write its files. It must outlive
// its pages.
class EngineProfile {
public:
    explicit EngineProfile(BrowserSettings settings);
    ~EngineProfile();
    EngineProfile(const EngineProfile&) = delete;
    EngineProfile& operator=(const EngineProfile&) = delete;

    std::unique_ptr<BrowserPage> createPage(QWidget* box);

private:
    BrowserSettings settings_;
    QWebEngineProfile* profile_ = nullptr;
};

// Before the engine's first start: quiets the engine's notes on its own start. What it reads
// from the environment the program set in main(), before any thread ran.
void prepareEngineStart();

}  // namespace qingsun
