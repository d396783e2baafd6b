# Files compiled on their own in a unity build (VX_UNITY): their file-local names (constants,
# helpers in unnamed namespaces, aliases) clash with another file's once both share a batch.
# Listing a file here is cheaper than renaming across folders that others edit; a new clash
# names its file in the compiler's "redefinition" or "is ambiguous" error.
set(VX_UNITY_EXCLUDED
    src/app/Vx5DocumentController.cpp src/app/Vx5DocumentController_OpenPanel.cpp
    src/app/Vx5DocumentController_Opening.cpp src/app/Vx5DocumentController_Recent.cpp
    src/app/Vx5FactoryDefaults.cpp src/app/Vx5MainMenu_Find.cpp src/app/Vx5RemoteOpen.cpp
    src/document/Vx5Document_Attributes.cpp src/document/Vx5Document_EditingCommands.cpp
    src/document/Vx5Document_Loading.cpp src/document/Vx5Document_MenuValidation.cpp
    src/document/Vx5Document_SavePanel.cpp src/document/Vx5Document_SaveSelection.cpp
    src/document/Vx5Document_Saving.cpp src/fileio/DocumentFileWriter.cpp
    src/fileio/LineEndingConversion.cpp src/fileio/OtherAttributeRecord.cpp
    src/fileio/ResourceForkAttributes.cpp src/fileio/RtfReader.cpp
    src/fileio/TextEncodingAttribute.cpp src/fileio/TextSearch.cpp src/fileio/Vx5ReadingEngine.cpp
    src/fileio/rich/HtmlCssLengths.cpp src/fileio/rich/HtmlWriter.cpp src/fileio/rich/OdtReader.cpp
    src/fileio/rich/OdtWriter.cpp src/fileio/rich/OfficeFormatting.cpp
    src/fileio/rich/OfficeRunFormat.cpp src/fileio/rich/OfficeXml.cpp
    src/fileio/rich/OldFormatReader.cpp src/fileio/rich/OldFormatResources.cpp
    src/fileio/rich/RtfDocumentReader.cpp src/fileio/rich/RtfDocumentWriter.cpp
    src/fileio/rich/RtfdCodec.cpp src/fileio/rich/WebArchiveHtml.cpp
    src/fileio/rich/WordPropertyPages.cpp src/fileio/rich/WordStyleSheet.cpp
    src/fileio/rich/WordSummaryInformation.cpp src/fileio/rich/WordprocessingReader.cpp
    src/fileio/rich/WordprocessingWriter.cpp src/fileio/rich/ZipPackage.cpp
    src/find/Vx5FindAndSelectController.cpp src/find/Vx5FindAndSelectController_Patterns.cpp
    src/find/Vx5FindPanelController.cpp src/find/Vx5FindPanelMenus.cpp src/find/Vx5FindTextView.cpp
    src/find/Vx5MarkListController.cpp src/find/Vx5MultiReplaceController.cpp
    src/find/Vx5MultiReplaceRun.cpp src/find/Vx5MultiReplaceTab.cpp src/find/Vx5TextFinder.cpp
    src/find/Vx5TextFinderPanel.cpp src/find/Vx5TextFinder_Find.cpp
    src/find/Vx5TextFinder_FindAll.cpp src/find/Vx5TextFinder_ReplaceAll.cpp
    src/find/multifile/MultiFileReadAhead.cpp src/find/multifile/Vx5MultiFileDrawerView.cpp
    src/find/multifile/Vx5MultiFileRun_PairSteps.cpp src/find/multifile/Vx5MultiFileRun_Work.cpp
    src/find/multifile/Vx5MultiProgressSheet.cpp src/keybindings/Vx5MenuShortcuts.cpp
    src/platform/*Mapping.cpp src/platform/Archive.cpp src/platform/ArchivedParagraphText.cpp
    src/platform/IcuCodec.cpp src/platform/ModalDialog.cpp src/platform/NotificationCenter.cpp
    src/platform/Regex.cpp src/platform/ResourceFile.cpp src/platform/ResourceForkStore.cpp
    src/platform/SafeFileReplace.cpp src/platform/SpellChecker.cpp src/platform/UndoManager.cpp
    src/platform/text/AttributedTextArchive.cpp src/platform/text/LayoutManager_Attachments.cpp
    src/platform/text/ParagraphStyle.cpp src/platform/text/RichTextAttributes.cpp
    src/platform/text/SpellingPanel.cpp src/platform/text/SpellingWords.cpp
    src/platform/text/TextViewBase.cpp src/prefs/Vx5Encoding2PrefView.cpp
    src/prefs/Vx5FindPrefView.cpp src/prefs/Vx5GeneralPrefView.cpp
    src/prefs/Vx5NewDocPrefView_ViewFormat.cpp src/prefs/Vx5SavePrefView.cpp
    src/prefs/Vx6OpenPrefView.cpp src/views/RichTextPasteboard.cpp src/views/Vx5InvisibleMark.cpp
    src/views/Vx5NumberView.cpp src/views/Vx5TextView_Paste.cpp src/windows/Vx5FontPopUpButton.cpp
    src/windows/Vx6ToolbarCustomizeDialog.cpp src/windows/Vx6ToolbarFieldMenus.cpp
    src/windows/Vx6WindowController_MenuCommands.cpp src/windows/Vx6WindowController_ToolBar.cpp
    tests/app/CompatibilitySheetTest.cpp tests/app/DetectionDialogsTest.cpp
    tests/app/EncodingChoiceRoadTest.cpp tests/app/FindAndReplaceSessionTest.cpp
    tests/app/HandOverTest.cpp tests/app/HelpMenuTest.cpp tests/app/MainMenuTest.cpp
    tests/app/MenuValidationTest.cpp tests/app/NewUserSessionTest.cpp tests/app/OpenPanelTest.cpp
    tests/app/RecentItemsTest.cpp tests/app/RemoteURLTest.cpp tests/app/ServicesTest.cpp
    tests/app/TemplatesTest.cpp tests/app/TransientDocumentTest.cpp tests/app/UpdateCheckTest.cpp
    tests/app/WindowsMenuTest.cpp tests/document/DocumentRecordsTest.cpp
    tests/document/EncodingRoadTest.cpp tests/document/HostileRecordsOpenTest.cpp
    tests/document/LineNumberingUnitTest.cpp tests/document/PasteStyleOnlyTest.cpp
    tests/document/SaveAsFormatChangeTest.cpp tests/document/SavePanelRequestTest.cpp
    tests/document/SavePanelWidgetTest.cpp tests/document/SaveRoadTest.cpp
    tests/document/SaveSelectionTest.cpp tests/document/SavingEndToEndTest.cpp
    tests/document/UnsupportedCharSheetTest.cpp tests/fileio/EncodingSnifferTest.cpp
    tests/fileio/JapaneseFixUpsTest.cpp tests/fileio/ReadingEngineTest.cpp
    tests/fileio/rich/OldFormatTest.cpp tests/fileio/rich/OtherProgramsFilesTest.cpp
    tests/fileio/rich/SharedPicturesTest.cpp tests/fileio/rich/WordCodecTest.cpp
    tests/fileio/rich/robustness/HtmlRobustnessTest.cpp
    tests/fileio/rich/robustness/RtfRobustnessTest.cpp
    tests/fileio/rich/robustness/WordRobustnessTest.cpp tests/find/MultiFileDrawerTest.cpp
    tests/find/MultiReplaceTest.cpp tests/find/RangeArraysTest.cpp tests/find/ReplaceAllTest.cpp
    tests/find/ReplacementBuilderTest.cpp tests/find/ScriptEntriesTest.cpp
    tests/find/SingleFindTest.cpp tests/find/SingleReplaceTest.cpp
    tests/keybindings/KeyBindingSetsTest.cpp tests/keybindings/KeyCaptureTest.cpp
    tests/keybindings/KeyTableEditingTest.cpp tests/keybindings/KeyTableTest.cpp
    tests/keybindings/KeysetConversionTest.cpp tests/keybindings/MenuKeyCaptureTest.cpp
    tests/keybindings/MenuShortcutsTest.cpp tests/keybindings/PreferencesRoadTest.cpp
    tests/opener/ExternalEditorTest.cpp tests/opener/FakeBusPeers.cpp tests/opener/RelayTest.cpp
    tests/platform/EncodingsTest.cpp tests/platform/HostileResourceForkTest.cpp
    tests/platform/LayoutManagerTest.cpp tests/platform/LiteralSearchTest.cpp
    tests/platform/LongParagraphLayoutTest.cpp tests/platform/ParagraphStyleTest.cpp
    tests/platform/TextViewTextCheckingTest.cpp tests/views/Vx5LineTablesTest.cpp
    tests/views/Vx5SplitViewTest.cpp tests/views/Vx5TextStorageTest.cpp
    tests/windows/DocumentToolbarTest.cpp tests/windows/FindFieldsMirrorTest.cpp
    tests/windows/ToolbarConfigurationTest.cpp tests/windows/ToolbarControlsTest.cpp
    tests/windows/ToolbarEndToEndTest.cpp tests/windows/WindowToolbarTest.cpp)
list(APPEND VX_UNITY_EXCLUDED src/pageview/Vx6RuledPaper.cpp)

# root: the repository; targets: one target of each folder whose targets use the files (source
# file properties belong to the folder that defines the target).
function(vx_keep_out_of_unity root)
    set(files "")
    foreach(pattern ${VX_UNITY_EXCLUDED})
        file(GLOB matched ${root}/${pattern})
        list(APPEND files ${matched})
    endforeach()
    foreach(target ${ARGN})
        set_source_files_properties(${files} TARGET_DIRECTORY ${target}
                                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
endfunction()
