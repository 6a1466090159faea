#pragma once

#include <string>

namespace qingsun::testing {

// A small tmpfs of its own, so a test can make the medium read-only or full. Mounting needs
// the right to (root here); without it the tests that need one say so and are skipped.
class OwnMedium {
public:
    explicit OwnMedium(const char* size);
    ~OwnMedium();
    OwnMedium(const OwnMedium&) = delete;
    OwnMedium& operator=(const OwnMedium&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::string& folder() const { return folder_; }
    bool makeReadOnly();
    // Fills what is left of the medium, a page at a time, until it refuses.
    void fill();

private:
    std::string folder_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace qingsun::testing
