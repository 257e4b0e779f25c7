// One ordered record of everything the fakes and the test handler were
// asked, so a test can compare whole sequences.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

class CallLog {
public:
    void Add(const std::wstring& entry) { m_entries.push_back(entry); }
    const std::vector<std::wstring>& Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }
    bool Contains(const std::wstring& entry) const {
        return std::find(m_entries.begin(), m_entries.end(), entry) != m_entries.end();
    }
    // Position of the first entry, or -1.
    int IndexOf(const std::wstring& entry) const {
        auto it = std::find(m_entries.begin(), m_entries.end(), entry);
        return it == m_entries.end() ? -1 : static_cast<int>(it - m_entries.begin());
    }
    // Entries that start with the prefix, in order.
    std::vector<std::wstring> StartingWith(const std::wstring& prefix) const {
        std::vector<std::wstring> result;
        for (const std::wstring& entry : m_entries) {
            if (entry.compare(0, prefix.size(), prefix) == 0) result.push_back(entry);
        }
        return result;
    }

private:
    std::vector<std::wstring> m_entries;
};
