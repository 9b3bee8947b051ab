#pragma once

#include <gtest/gtest.h>
#include <shapefil.h>

#include <optional>
#include <string>
#include <vector>

namespace ruvola::test {

// One field of a dBase table made by a test: its type, or a native type
// letter shapelib cannot read (memo 'M').
struct DbfField {
    std::string name;
    DBFFieldType type = FTString;
    int width = 20;
    int decimals = 0;
    char nativeType = 0;
};

// Writes a dBase table; every cell is written as text, a null cell as NULL.
inline void WriteDbf(const std::string& path, const std::vector<DbfField>& fields,
                     const std::vector<std::vector<std::optional<std::string>>>& rows) {
    DBFHandle dbf = DBFCreate(path.c_str());
    ASSERT_NE(dbf, nullptr) << path;
    for (const DbfField& f : fields) {
        const int added =
            f.nativeType
                ? DBFAddNativeFieldType(dbf, f.name.c_str(), f.nativeType, f.width, f.decimals)
                : DBFAddField(dbf, f.name.c_str(), f.type, f.width, f.decimals);
        ASSERT_GE(added, 0) << f.name;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t k = 0; k < rows[r].size(); ++k) {
            const int row = static_cast<int>(r);
            const int field = static_cast<int>(k);
            if (!rows[r][k]) {
                DBFWriteNULLAttribute(dbf, row, field);
            } else if (fields[k].type == FTLogical) {
                DBFWriteLogicalAttribute(dbf, row, field, (*rows[r][k])[0]);
            } else {
                DBFWriteAttributeDirectly(dbf, row, field, const_cast<char*>(rows[r][k]->c_str()));
            }
        }
    }
    DBFClose(dbf);
}

}  // namespace ruvola::test
