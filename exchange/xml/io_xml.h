#pragma once
// Persisted objects as XML elements and back, through their column lists:
// the element vocabulary is exactly the database column vocabulary.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "domain/persistence/lm_io_mgr.h"

namespace kelto {

// A value in a file that cannot be converted to its column's kind; the
// message names the element path where it was found.
class EXmlConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A float column whose text is no finite number ("nan", "INF", "1e999",
// letters, nothing): the text and the element path, for a reader that tells
// the user which value it was.
class EXmlNotANumber : public EXmlConvertError {
public:
    EXmlNotANumber(std::string text, std::string path)
        : EXmlConvertError("Cannot convert value to float in " + path), Text(std::move(text)), Path(std::move(path)) {}
    std::string Text;
    std::string Path;
};

// Element look-ups without regard to ASCII letter case; the first match wins.
pugi::xml_node ChildCI(pugi::xml_node node, std::string_view name);
std::vector<pugi::xml_node> ChildrenCI(pugi::xml_node node, std::string_view name);
// "KeltoProject/Project/Revision/Walls/Wall[2]/Top": the element's path from
// the root, with a position where siblings share the name.
std::string NodePath(pugi::xml_node node);

// Value texts of the file format, whatever the process locale.
// Rounded half away from zero at the 6th decimal, at most 15 significant
// digits, "." as separator, exponent form only from 1e15 up, never "-0".
// NaN gives the empty text, an infinity "INF" or "-INF".
std::string XmlFloatText(double v);
// Blanks trimmed, "," taken as "."; nothing for anything but one finite number.
std::optional<double> ReadXmlFloat(std::string_view text);
// A computed value's text: as ReadXmlFloat, and also an empty text or "NaN"
// (a failed value, NaN) and "INF" or "-INF" (any case).
std::optional<double> ReadXmlOutcome(std::string_view text);
// "YYYY-MM-DD" without a time of day, else "YYYY-MM-DDThh:mm:ss.zzzZ".
std::string XmlDateText(TDateTime v);

// The whole file at path. The size is checked before a byte is read; a
// folder, a file that cannot be opened or read, and one of more than maxBytes
// are refused with a message naming the path.
std::string ReadFileBytes(const std::string& path, std::uintmax_t maxBytes);

class TIOXml {
public:
    explicit TIOXml(std::string_view rootname);
    virtual ~TIOXml() = default;
    TIOXml(const TIOXml&) = delete;
    TIOXml& operator=(const TIOXml&) = delete;

    pugi::xml_document& XML() { return FXml; }
    pugi::xml_node Root() const { return FXml.document_element(); }
    bool Strict() const { return FStrict; }
    void SetStrict(bool value) { FStrict = value; }

    void Save(const std::string& path) const;
    std::string SaveToString() const;
    // Replaces the document; the root's name is not looked at. The text may
    // be UTF-8, UTF-16/32 with a byte-order mark, or declare ISO-8859-1 or
    // windows-1252; anything else, and text that is not valid UTF-8, is refused.
    // A file larger than FileSizeLimit() is refused unread.
    void Load(const std::string& path);
    void LoadFromBytes(std::string bytes, const std::string& what);
    std::uintmax_t FileSizeLimit() const { return FFileSizeLimit; }
    void SetFileSizeLimit(std::uintmax_t value) { FFileSizeLimit = value; }

    // One object element under node (the root when node is empty); nothing
    // for a null object. The element is named after T, not the run-time class.
    template <class T>
    pugi::xml_node Write(pugi::xml_node node, const T* obj) {
        if (!obj) return {};
        return WriteObject(node ? node : Root(), ElementName(T::TableDef),
                           const_cast<TLmDomain&>(static_cast<const TLmDomain&>(*obj)));
    }
    // The container of T ("Walls") under node, written even when empty.
    template <class T>
    pugi::xml_node WriteContainer(pugi::xml_node node) {
        return node.append_child((ElementName(T::TableDef) + "s").c_str());
    }
    // The container and one element per item; nothing for an empty list.
    template <class T, class List>
    void WriteList(pugi::xml_node node, const List& list) {
        if (list.empty()) return;
        pugi::xml_node container = WriteContainer<T>(node ? node : Root());
        for (const auto& item : list) Write<T>(container, static_cast<const T*>(&*item));
    }

    // A new T read from the element named after T under node; nothing when
    // there is none. found receives the element.
    template <class T>
    std::unique_ptr<T> Read(pugi::xml_node node, pugi::xml_node& found) {
        found = ChildCI(node ? node : Root(), ElementName(T::TableDef));
        if (!found) return nullptr;
        auto obj = std::make_unique<T>();
        ReadFields(*obj, found);
        return obj;
    }
    // The members of T's container under node, one per element of T's name
    // in document order; nodes receives the elements, index for index.
    template <class T, class List>
    void ReadList(pugi::xml_node node, List& list, std::vector<pugi::xml_node>& nodes) {
        list.clear();
        nodes.clear();
        const std::string name = ElementName(T::TableDef);
        pugi::xml_node container = ChildCI(node ? node : Root(), name + "s");
        if (!container) return;
        for (pugi::xml_node child : ChildrenCI(container, name)) {
            auto obj = std::make_unique<T>();
            ReadFields(*obj, child);
            list.push_back(std::move(obj));
            nodes.push_back(child);
        }
    }

    static std::string ElementName(const TTableDef& table) { return std::string(table.TableName()); }

    // Assigns the object's columns from the element's children, without
    // setters and without marking it modified; in strict mode a missing
    // column raises TKeltoException. Returns the number of missing columns.
    int ReadFields(TLmDomain& obj, pugi::xml_node node);
    // One column's value from its element's text.
    static void ReadValue(TIOField& field, pugi::xml_node node);

protected:
    pugi::xml_node WriteObject(pugi::xml_node node, const std::string& name, TLmDomain& obj);

private:
    pugi::xml_document FXml;
    TFieldList FFieldList;
    bool FStrict = false;
    std::uintmax_t FFileSizeLimit = std::numeric_limits<std::uintmax_t>::max();
};

} // namespace kelto
