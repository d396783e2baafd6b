// The keys of "SyntaxColoring.plist": a set, its colouring rules, its completion dictionary
// (the common dictionary in the defaults has the same shape) and its auto-index rows.
#pragma once

namespace languageset {

// A set
inline constexpr char targetFiles[] = "TargetFiles";
inline constexpr char continuousColoring[] = "ContinuousColoring";
inline constexpr char ruleArray[] = "RuleArray";
inline constexpr char completionDictionary[] = "CompletionDictionary";
inline constexpr char autoIndexArray[] = "Vx6AutoIndexArrayKey";

// A colouring rule
inline constexpr char ruleName[] = "Name";
inline constexpr char startString[] = "StartString";
inline constexpr char endString[] = "EndString";
inline constexpr char ignoreCase[] = "IgnoreCase";
inline constexpr char underline[] = "Underline";
inline constexpr char exclusiveData[] = "ExclusiveData";
inline constexpr char color[] = "Color";

// A completion dictionary
inline constexpr char completionSetName[] = "Vx6CompletionSetNameKey";
inline constexpr char completionSetWords[] = "Vx6CompletionSetWordsKey";
inline constexpr char completionUseDefaultDic[] = "Vx6CompletionUseDefaultDic";
inline constexpr char completionUseGeneralDic[] = "Vx6CompletionUseGeneralDic";
inline constexpr char completionAutoLearn[] = "Vx6CompletionAutoLearn";
inline constexpr char completionSaveResults[] = "Vx6CompletionSaveResults";
inline constexpr char completionKeyPattern[] = "Vx6CompletionKeyPattern";

// An auto-index row
inline constexpr char autoIndexSearch[] = "Vx6AutoIndexSearchKey";
inline constexpr char autoIndexDispName[] = "Vx6AutoIndexDispNameKey";
inline constexpr char autoIndexBold[] = "Vx6AutoIndexBoldKey";
inline constexpr char autoIndexSeparatorTitle[] = "separator";

} // namespace languageset
