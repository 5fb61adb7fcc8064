/** Matching to the yarn the user has: the English texts, part of the photo screen's table. */
export const STASH_TEXT_EN: Readonly<Record<string, string>> = {
  "stash.wizard.group": "Your yarn",
  "stash.wizard.noneYet": "You haven't added any yarn yet.",
  "stash.wizard.addYarn": "Add yarn I have",
  "stash.wizard.row": "Yarn I have",
  "stash.wizard.rowCount": "{count, plural, =0 {no {weight} shades} one {# {weight} shade} other {# {weight} shades}}",
  "stash.wizard.manage": "Manage my yarn",
  "stash.wizard.manageButton": "Manage my yarn",
  "stash.wizard.only": "Only yarn I have",
  "stash.wizard.firstThen": "Your yarn is used first. Anything it can't match comes from {line}, marked to buy.",
  "stash.wizard.tooFew":
    "You have {count, plural, =0 {no {weight} shades} one {# {weight} shade} other {# {weight} shades}}. Add more in My yarn, or pick a yarn line.",
  "stash.wizard.skipped":
    "{count, plural, one {# shade you have is} other {# shades you have are}} {weight}, so {count, plural, one {it was} other {they were}} left out. Your chart is worked out for {projectWeight}.",
  "stash.wizard.skippedMixed":
    "{count, plural, one {# shade you have is} other {# shades you have are}} of other weights, so {count, plural, one {it was} other {they were}} left out. Your chart is worked out for {projectWeight}.",
  "stash.wizard.useAnyway": "Use them anyway",
  "stash.wizard.nothingClose":
    "Your yarn has nothing close to {count, plural, one {# color} other {# colors}}. For now {count, plural, one {it uses} other {they use}} your closest shades:",
  "stash.wizard.pairTip": "{wanted} becomes {shade}",
  "stash.wizard.more": "and {count} more",
  "stash.wizard.fillGaps": "Fill the gaps from a yarn line…",
  "stash.wizard.keepClosest": "Keep my closest",
  "stash.wizard.addSwatchLater": "Add a swatch after you make the chart to check amounts.",
  "stash.wizard.mayRunShort": "You may run short of {count, plural, one {# shade} other {# shades}}:",
  "stash.wizard.shortRow": "need about {need} · you have {have}",
  "stash.wizard.typicalNote":
    "Amounts are a guess from typical {weight} yarn in {craft}. Add a swatch after you make the chart for a better one.",
  "stash.wizard.sliderMax": "You have {count} {weight} shades, so that's the most you can pick.",
};
