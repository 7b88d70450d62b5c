// The check command.
#include "Check.h"

#include "Json.h"
#include "files/DesignFile.h"
#include "model/Slots.h"

#include <algorithm>
#include <iterator>

namespace kestrel::cli {

namespace {

void WriteFlags(JsonWriter& w, const MechDesign& d) {
    w.Key("flags").BeginArray();
    for (const OptionToken& option : OptionTokens) {
        // The tech base has a field of its own.
        if (option.Flag != Flag3025 && option.Flag != FlagClan && d.Has(option.Flag))
            w.String(option.Token + 1);
    }
    const std::pair<uint32_t, const char*> others[] = {{FlagMASC, "MASC"},
                                                       {FlagTargComp, "TARGCOMP"},
                                                       {FlagCaseLT, "CASELT"},
                                                       {FlagCaseCT, "CASECT"},
                                                       {FlagCaseRT, "CASERT"}};
    for (const auto& [flag, name] : others) {
        if (d.Has(flag)) w.String(name);
    }
    w.EndArray();
}

void WriteItems(JsonWriter& w, const MechDesign& d) {
    w.Key("items").BeginArray();
    for (int32_t k = 0; k < std::min(d.ItemCount, MaxItems); ++k) {
        const ItemEntry& item = d.Items[k];
        const char* name = ItemName(d, k);
        if (item.Row == FreeItem || name[0] == '\0') continue;
        const bool ammo = (item.Row & AmmoBit) != 0;
        const bool pod = EntryPodMounted(d, k);
        w.BeginObject();
        w.Key("name").String(name);
        w.Key("ammo").Bool(ammo);
        w.Key("shots").Int(ammo ? item.Extra : 0);
        w.Key("rear").Bool(!ammo && (item.Extra & RearBit) != 0);
        w.Key("pod").Bool(pod);
        w.Key("slots").BeginObject();
        for (int32_t loc = 0; loc < LocationCount; ++loc) {
            const int32_t n = CountEitherMark(d, loc, k | ItemBit);
            if (n > 0) w.Key(LocationCode(loc)).Int(n);
        }
        w.EndObject();
        w.EndObject();
    }
    w.EndArray();
}

void WriteSlots(JsonWriter& w, const MechDesign& d) {
    w.Key("slots").BeginObject();
    for (int32_t loc = 0; loc < LocationCount; ++loc) {
        w.Key(LocationCode(loc)).BeginArray();
        for (int32_t i = 0; i < SlotCapacity(d, loc); ++i)
            w.String(SlotLabel(d, loc, i));
        w.EndArray();
    }
    w.EndObject();
}

void WriteWarnings(JsonWriter& w, const std::vector<LoadReport>& reports) {
    w.Key("warnings").BeginArray();
    for (const LoadReport& report : reports)
        w.String(report.Caption + ": " + report.Text);
    w.EndArray();
}

void WriteDesignFields(JsonWriter& w, const MechDesign& d, const std::vector<LoadReport>& reports) {
    w.Key("name").String(std::string(d.Name, std::find(d.Name, d.Name + NameLength, '\0')));
    w.Key("tech").String(TechBaseName(DesignTechBase(d)));
    w.Key("tonnage").Decimal(d.Tonnage);
    w.Key("weight").Decimal(d.Weight);
    w.Key("walk").Int(d.WalkMP);
    w.Key("run").Int(d.RunMP);
    w.Key("jump").Int(d.JumpMP);
    w.Key("heatSinks").Int(d.HeatSinks);
    w.Key("armourTons").Decimal(d.ArmourTons);
    w.Key("armour").BeginArray();
    for (int32_t points : d.Armour)
        w.Int(points);
    w.EndArray();
    w.Key("freeSlots").BeginArray();
    for (int32_t free : d.FreeSlots)
        w.Int(free);
    w.EndArray();
    WriteFlags(w, d);
    WriteItems(w, d);
    WriteSlots(w, d);
    WriteWarnings(w, reports);
}

} // namespace

CheckedFile CheckFile(const std::string& path) {
    MechDesign d{};
    std::vector<LoadReport> reports;
    const Validation result = LoadDesign(d, path, reports);
    const bool opened = result != Validation::CannotOpen;
    JsonWriter w;
    w.BeginObject();
    w.Key("file").String(path);
    w.Key("result").Int(static_cast<int32_t>(result));
    w.Key("message").String(opened ? ValidationMessage(result) : "File does not exist");
    if (opened)
        WriteDesignFields(w, d, reports);
    else
        WriteWarnings(w, reports); // why it could not be opened
    w.EndObject();
    return {result, w.Text()};
}

int RunCheck(const std::vector<std::string>& paths, std::FILE* out) {
    int status = 0;
    for (const std::string& path : paths) {
        const CheckedFile checked = CheckFile(path);
        std::fputs(checked.Json.c_str(), out);
        std::fputc('\n', out);
        const int fileStatus = checked.Result == Validation::CannotOpen ? 2
                               : IsInvalid(checked.Result)              ? 1
                                                                        : 0;
        status = std::max(status, fileStatus);
    }
    std::fflush(out);
    return status;
}

} // namespace kestrel::cli
