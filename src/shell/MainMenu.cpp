/*
 * Describes the main menu as one flat, ordered list in which each item's level gives its depth. An
 * item belongs under the nearest item before it that has a lower level. The list is built once on
 * first use and shared; FindMenuDesign and HasSubmenu scan it in order. Hidden and disabled are
 * flags each item carries, apart from its position.
 */
#include "shell/MainMenu.h"

namespace {

std::vector<MenuItemDesign> makeDesign() {
    auto item = [](int level, const char* name, const char* caption, bool hidden = false,
                   bool disabled = false) {
        // Hidden and disabled default to false; the QString after the caption starts empty.
        return MenuItemDesign{level, QString::fromLatin1(name), QString::fromLatin1(caption), QString(),
                              hidden, disabled};
    };
    // Order carries the structure, so moving a line moves the item under another parent. For
    // example, mnuStatCast at level 3 belongs to mnuAdmitStat because that is the nearest level-2
    // item above it. A hidden parent such as mnuAdmitStat still keeps its child in the list.
    std::vector<MenuItemDesign> d = {
        item(1, "mnuSystem", "&System"),
        item(2, "mnuUserChange", "Change User"),
        item(2, "mnuPWD", "Change Password"),
        item(2, "mnuSpace", "-"),
        item(2, "mnuSchoolInfo", "Settings"),
        item(2, "mnuSubj", "Subjects Details", true),
        item(2, "mnuSysBackup", "Backup"),
        item(2, "mnuRestore", "Restore"),
        item(2, "mnuSubmit", "Submit Student Data"),
        item(2, "mnuServerUpload", "Upload to Server"),
        item(2, "mnusp", "-"),
        item(2, "mnuExit", "E&xit"),
        item(1, "mnuAdmission", "&Admission"),
        item(2, "mnuNewReg", "New Registration", true),
        item(2, "mnuAdmitNew", "New Admissions"),
        item(2, "mnuAdmRepVer", "Verification Report"),
        item(2, "mnuAdmitStat", "Admission Statistics", true),
        item(3, "mnuStatCast", "Cast wise", false, true),
        item(2, "mnuStatCat", "Admission Statistics"),
        item(2, "mnuAdmReg", "Admission Register"),
        item(3, "mnuAdmRegister", "Full Register"),
        item(2, "mnuCandidateList", "Student Selection List", true, true),
        item(2, "mnuTCReg", "TC Register"),
        item(2, "mnuXLSheet", "Excel Sheet for Admitoin Entry"),
        item(2, "mnuImport", "Import Students"),
        item(2, "mnuPhotoImport", "Import Photo", false, true),
        item(2, "mnuFee", "Fee Reciepts"),
        item(1, "mnuXAdm", "External Admission"),
        item(2, "mnuxAdmission", "New Admissoin"),
        item(2, "mnuxVerify", "Verification Report"),
        item(2, "mnuXStatCat", "Admission Statistics"),
        item(2, "mnuxadmstat", "Admissoin Statistics", true),
        item(3, "mnuXStatCast", "Caste Wise"),
        item(2, "mnuXAdmR", "Admission Register"),
        item(3, "mnuXAReg", "Full Register"),
        item(2, "mnuXTCReg", "TC Register"),
        item(1, "mnuAcademic", "A&cademic "),
        item(2, "mnuKeyList", "Key List"),
        item(2, "mnuPromotions", "Allot Students to Class"),
        item(2, "mnuSupExam", "Supplimentry Candidates"),
        item(2, "mnuTest", "Marks Entry"),
        item(2, "mnuAtt", "Attendance Entry"),
        item(3, "mnuAttDaily", "Daily Attendance"),
        item(3, "mnuAttEntry", "Monthly Attendance"),
        item(2, "mnuNewMrkXLS", "Excel Sheet Marks Entry"),
        item(2, "mnuImpMarks", "Import Marks Entry"),
        item(2, "mnuExamTT", "Examination Time Table"),
        item(1, "mnuReports", "&Reports"),
        item(2, "mnuRepKeyList", "Key List"),
        item(2, "mnuAttendanceRep", "Attendance Report"),
        item(2, "mnuRepMarks", "Marks Statement"),
        item(2, "mnuRepResultSheet", "Final Result Sheet"),
        item(2, "mnuRepProgress", "Progress Report"),
        item(2, "mnuExApStat", "Exam Appearance Statistics"),
        item(2, "mnuRepStudent", "Student Reports"),
        item(2, "mnuRepOffice", "Office Use"),
        item(3, "mnuRepApproval", "Approval Report"),
        item(3, "mnuHallTicket", "Hall Ticket"),
        item(3, "mnuRepAddressLabel", "Address Labels"),
        item(3, "mnuRepAdmReg", "Admission Register"),
        item(4, "mnuRepAdm", "Full Register"),
        item(3, "mnuXAdmReg", "External Adm. Register"),
        item(4, "mnuXAdmRep", "Full Register"),
        item(3, "mnuRepAdmAbs", "Student Admission Abstract"),
        item(3, "mnuICard", "Identity Card"),
        item(1, "mnuStaff", "S&taff Information"),
        item(2, "mnuStaffReg", "Staff Register"),
        item(1, "mnuSMS", "Short Messages", false, true),
        item(2, "mnuSMSCenter", "SMS Center"),
        item(2, "mnuSMSSend", "Send SMS"),
        item(2, "mnuSMSSettings", "Settings", true, true),
        item(1, "mnuHelp", "Help"),
        item(2, "mnuAbout", "About Software"),
        item(2, "mnuAbtCollege", "About College", true),
        item(2, "mnuUserManual", "User Manual"),
        item(2, "mnuUpdate", "Update"),
    };
    // Set after the list is built, and only on mnuExit.
    for (MenuItemDesign& i : d)
        if (i.name == QLatin1String("mnuExit")) i.shortcut = QStringLiteral("Ctrl+X");
    return d;
}

}  // namespace

const std::vector<MenuItemDesign>& MainMenuDesign() {
    // Built once and never changed, so the pointers FindMenuDesign returns stay valid for the rest
    // of the program.
    static const std::vector<MenuItemDesign> design = makeDesign();
    return design;
}

const MenuItemDesign* FindMenuDesign(const QString& name) {
    // Returns the first item with that name, or null when no item matches.
    for (const MenuItemDesign& i : MainMenuDesign())
        if (i.name == name) return &i;
    return nullptr;
}

bool HasSubmenu(const QString& name) {
    const auto& d = MainMenuDesign();
    // True when the next item is one level deeper. mnuAtt (2) followed by mnuAttDaily (3) is true;
    // mnuExit (2) followed by mnuAdmission (1) is false. The bound k+1 < size keeps the last item,
    // mnuUpdate, out of the loop, so it gives false, and an empty list never underflows.
    for (size_t k = 0; k + 1 < d.size(); ++k)
        if (d[k].name == name) return d[k + 1].level > d[k].level;
    return false;
}
