#include "app/qt/browser_module/engine_page.h"

#include <QLoggingCategory>
#include <QSslCertificate>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cctype>
#include <memory>
#include <utility>
#include <vector>

namespace qingsun {

namespace {

// A document property is asked by name only; anything else would be script of the caller's making.
bool isPropertyName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return !std::isdigit(static_cast<unsigned char>(name.front()));
}

// The service's pages are read for their cookie, never shown to be answered: a page that
// calls alert(), confirm() or prompt() (in a loop, even) gets no dialog that would hold the
// window and the lookup. Each call returns at once, as if dismissed.
class QuietPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
};

}  // namespace

void prepareEngineStart() {
    // Its notes on its start (its graphics, a sandbox turned off) are information, not warnings;
    // what the service's pages write to their console is theirs.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext*=false\ndefault.info=false\njs*=false"));
}

EnginePage::EnginePage(QWebEngineProfile* profile, const CertificateCheck& trustsCertificate, QWidget* box) {
    page_ = new QuietPage(profile);
    QObject::connect(page_, &QWebEnginePage::certificateError, page_,
                     [check = trustsCertificate](const QWebEngineCertificateError& error) {
                         // The engine knows the system's authorities only; a page whose chain leads
                         // to the configured one loads as it does for the request routines.
                         std::vector<std::string> chain;
                         for (const QSslCertificate& certificate : error.certificateChain()) {
                             const QByteArray der = certificate.toDer();
                             chain.emplace_back(der.constData(), static_cast<std::size_t>(der.size()));
                         }
                         auto copy = error;
                         if (check && check(chain, error.url().host().toStdString()))
                             copy.acceptCertificate();
                         else
                             copy.rejectCertificate();
                     });
    if (box) {
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        view_ = new QWebEngineView(box);
        view_->setPage(page_);
        layout->addWidget(view_);
    }
}

EnginePage::~EnginePage() {
    // The view goes before its page; the page before the profile, which the engine checks.
    delete view_.data();
    delete page_;
}

EngineProfile::EngineProfile(BrowserSettings settings)
    : settings_(std::move(settings)), profile_(new QWebEngineProfile(QString::fromStdString(settings_.profileName))) {}

EngineProfile::~EngineProfile() { delete profile_; }

std::unique_ptr<BrowserPage> EngineProfile::createPage(QWidget* box) {
    return std::make_unique<EnginePage>(profile_, settings_.trustsCertificate, box);
}

void EnginePage::load(std::string_view address) {
    page_->load(QUrl(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size()))));
}

std::shared_ptr<const DocumentRead> EnginePage::startDocumentRead(std::string_view name) {
    auto read = std::make_shared<DocumentRead>();
    if (!isPropertyName(name)) {
        read->arrived = true;
        return read;
    }
    // The answer may come after the caller gave up waiting; it then fills a read nobody looks at.
    page_->runJavaScript("document." + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
                         [read](const QVariant& value) {
                             if (value.isValid() && !value.isNull()) read->text = value.toString().toStdString();
                             read->arrived = true;
                         });
    return read;
}

}  // namespace qingsun
