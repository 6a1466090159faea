/*
 * Implements the host services that both Controls front ends share by forwarding to the worker
 * pool, the file helpers and the URL reader.
 */
#include "app/controls_base.h"

#include "app/host_files.h"
#include "net/read_url.h"
#include "net/worker_stop.h"

namespace qingsun {

WorkerHandle ControlsBase::startWorker(WorkerRoutine routine) { return workers_.start(std::move(routine)); }

bool ControlsBase::stopWorker(WorkerHandle worker) { return workers_.stop(worker); }

void ControlsBase::endWorkers(const std::function<void()>& pump) {
    // Stopping first keeps workers from going on, and the wait then runs pump with a ten-second
    // limit so that workers blocked on the interface thread can finish.
    workers_.stopAll();
    workers_.waitAll(std::chrono::seconds(10), pump);
}

std::string ControlsBase::programDirectory() { return outputDirectoryFor(programFolder_); }

bool ControlsBase::createFolder(std::string_view path) {
    throwIfWorkerStopped();
    return qingsun::createFolder(path);
}

bool ControlsBase::writeFile(std::string_view path, const Bytes& bytes) {
    // A stopped worker throws here before anything reaches the disk.
    throwIfWorkerStopped();
    return writeFileAtomically(path, bytes);
}

Bytes ControlsBase::readUrl(std::string_view address) {
    // When no environment has been set, the plain readUrl overload is used.
    return network_ ? qingsun::readUrl(address, *network_) : qingsun::readUrl(address);
}

}  // namespace qingsun
