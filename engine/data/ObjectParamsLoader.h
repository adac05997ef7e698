#pragma once

#include <string>
#include <string_view>

class TiXmlElement;

// Reads an XML parameter file (object > object_params > param name/value/param) and hands every
// entry, in file order, to the hooks of the deriving class, which decides what each name means.
class ObjectParamsLoader {
public:
    ObjectParamsLoader() = default;
    virtual ~ObjectParamsLoader() = default;
    ObjectParamsLoader(const ObjectParamsLoader&) = default;
    ObjectParamsLoader& operator=(const ObjectParamsLoader&) = default;

    // A non-empty pathFormat (one "%s" for the file name) replaces the object's format for this
    // and every later load.
    bool LoadParams(std::u16string_view fileName, std::u16string_view pathFormat);
    // The pack's copy first, then a loose file. False when the file is found nowhere or does not
    // parse; true otherwise, also when it holds no entries.
    bool ParseParams(std::u16string_view fileName);

    const std::u16string& PathFormat() const { return m_pathFormat; }

    // The strings are the attribute values as written (UTF-8); an absent attribute is empty.
    // Called first for every entry; the result is not used.
    virtual bool OnParam(const std::string& name, const std::string& value, const std::string& param);
    // Called right after OnParam for every entry, so overrides can read its child elements; the
    // element lives only during the call.
    virtual void OnParamElement(const std::string& name, const std::string& value, const std::string& param,
                                const TiXmlElement& element);

private:
    std::u16string m_pathFormat = u"DATA\\anim\\%s";
};
