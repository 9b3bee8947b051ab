/*
 * Writes and reads the output-column block as key=value lines. The reader takes the keys in
 * exactly the order the writer puts them, so a change to one needs the same change in the other.
 */
#include "project/custom_output_file.h"

#include <string>

#include "project/keyed_reader.h"

namespace ruvola {

void WriteCustomOutputs(const CustomOutputList& list, std::ostream& out) {
    out << "custom output count=" << list.Count() << '\n';
    for (int i = 0; i < list.Count(); ++i) {
        out << "label=" << list.Label(i) << '\n';
        out << "descrip=" << list.Description(i) << '\n';
        out << "active=" << (list.IsActive(i) ? "yes" : "no") << '\n';
    }
}

bool ReadCustomOutputs(CustomOutputList& list, std::istream& in) {
    int n = 0;
    if (!ReadKey(in, "custom output count") || !ReadCount(in, n)) return false;
    list.Resize(n);
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (!ReadKey(in, "label") || !ReadRestOfLine(in, text)) return false;
        list.SetLabel(i, text);
        if (!ReadKey(in, "descrip") || !ReadRestOfLine(in, text)) return false;
        list.SetDescription(i, text);
        if (!ReadKey(in, "active") || !ReadRestOfLine(in, text)) return false;
        // A prefix test that respects case: "yes" and "yes " are active, "Yes" and "ye" are not.
        list.SetActive(i, text.compare(0, 3, "yes") == 0);
    }
    return true;
}

}  // namespace ruvola
