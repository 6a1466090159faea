#pragma once

#include <functional>
#include <string>

#include "app/controls.h"
#include "app/worker_pool.h"
#include "net/request_environment.h"

namespace qingsun {

// The host services both front ends share: workers, the program folder, file writes and
// plain reads. Each checks for a stopped worker first, so a stopped worker writes nothing.
class ControlsBase : public Controls {
public:
    explicit ControlsBase(std::string programFolder) : programFolder_(std::move(programFolder)) {}

    // What readUrl requests with: the trusted authorities and the hook that keeps the window
    // painting while it waits. It must outlive these controls.
    void setRequestEnvironment(const RequestEnvironment& network) { network_ = &network; }

    WorkerHandle startWorker(WorkerRoutine routine) override;
    bool stopWorker(WorkerHandle worker) override;
    std::string programDirectory() override;
    bool createFolder(std::string_view path) override;
    bool writeFile(std::string_view path, const Bytes& bytes) override;
    Bytes readUrl(std::string_view address) override;

protected:
    WorkerPool& workers() { return workers_; }

    // Stops every worker and waits for them to end, running `pump` meanwhile so that workers
    // waiting on the interface thread can go on. A front end calls it from its destructor,
    // before the window state the workers may touch is destroyed.
    void endWorkers(const std::function<void()>& pump = {});

private:
    std::string programFolder_;
    const RequestEnvironment* network_ = nullptr;
    WorkerPool workers_;
};

}  // namespace qingsun
