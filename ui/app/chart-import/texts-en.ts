/** The English texts of the chart import's catalogue keys. */
export const CHART_IMPORT_STRINGS_EN: Readonly<Record<string, string>> = {
  "chartImport.choose.title": "Choose a chart file",
  "chartImport.choose.filter": "Chart files",
  "chartImport.untitled": "Imported chart",
  "history.chartImport": "Brought in a chart file",
  "chartImport.error.title": "We couldn't use that file",
  "chartImport.error.unverified": "We couldn't verify the chart's stitches and colors: {reason}",
  "chartImport.error.lockedChartFile":
    "That file is locked by the program that wrote it — it isn't damaged, and there's nothing wrong with your copy. We read this kind of chart when the program saves it in the open way, and we won't try to break the lock on one it doesn't. If the program can export or re-save this chart unlocked, that copy will come in.",
  "chartImport.error.photoshopPattern":
    'That\'s an Adobe Photoshop pattern library — a set of fill patterns for image editing, not a needlework chart. Both kinds of file end in ".pat", which is why they get mixed up.',
  "chartImport.error.notAChartFile":
    'That isn\'t a chart file we can read. Plenty of unrelated programs use ".pat" and ".chart" for their own files, so the name on its own doesn\'t tell us what\'s inside.',
  "chartImport.error.damaged":
    "That file starts like a chart and then stops making sense partway through. It's most likely damaged, or only part of it downloaded.",
  "chartImport.error.tooBig":
    "That file is too big to open. The limit is {max} MB, and a real chart is usually well under one.",
  "chartImport.error.badGrid": "That file says its chart is a size we can't build, so there's nothing to open.",
  "chartImport.error.unreadable": "We couldn't read that file from your disk.",
  "chartImport.done.title": "Your chart is here",
  "chartImport.done.intro":
    "{name} came in as a new chart. Your original file hasn't been touched — {appName} can read that kind of file but can't write it, so this is a copy to work on.",
  "chartImport.done.size": "{cols} × {rows} stitches, drawn for {count}-count fabric.",
  "chartImport.done.sizeBlocks":
    "{cols} × {rows} blocks. This kind of file is a yarn chart, so it came in as a graphghan rather than cross stitch.",
  "chartImport.done.colors":
    "{n, plural, one {# thread color} other {# thread colors}}, with the brand and number the file gave. Colors on screen are approximate.",
  "chartImport.done.dropped":
    "The file also listed {n, plural, one {# color} other {# colors}} the chart never uses, so we left {n, plural, one {it} other {them}} out of your palette.",
  "chartImport.done.outline": "{n, plural, one {# outline line} other {# outline lines}} came across as backstitch.",
  "chartImport.done.partStitches":
    "{n, plural, one {# square holds a part-stitch} other {# squares hold part-stitches}} — halves and quarters, kept as their own layer rather than squared off.",
  "chartImport.done.notes": "The notes saved in the file are on your chart.",
  "chartImport.done.anonymous":
    "This kind of file has nowhere to store a designer, a copyright line or notes, so there was no credit in it to bring across. If you know whose chart this is, add it in Chart details.",
  "chartImport.done.designer":
    "The file credits {name}. That credit and the copyright line came across with the chart.",
  "chartImport.cautions.title": "Worth checking before you stitch",
  "chartImport.done.honest":
    "This reads a chart file another program wrote. We've checked it against real files stitch for stitch, but we can't promise it's exact for parts of the format we've never seen — so compare it with your original before you start stitching.",
  "chartImport.caution.skippedElements":
    "Some extra information in this file was skipped because we couldn't read it. The chart grid and colors were verified. Compare any extra details with your original.",
  "chartImport.caution.incomplete":
    "The file ended before the chart did. What we could read is here; the rest came in blank.",
  "chartImport.caution.missingColors":
    "Parts of the file asked for a thread color it doesn't list. Those squares came in blank.",
  "chartImport.caution.colorsDisagree":
    "The file gave two different answers for at least one thread, so check those colors against your original.",
  "chartImport.caution.nonSquareFabric":
    "This chart isn't drawn for a square-count fabric. We used the count across, so the finished size will be out if you work it on anything else.",
  "chartImport.caution.unfamiliar":
    "Parts of this file are laid out differently from the ones we've studied, so something in it may not have come across. Compare it with your original.",
  "chartImport.caution.creditsBlank":
    "Some of the title, designer, copyright or notes stored in this file couldn't be read, so that part is blank. Any notes we could read were kept.",
  "chartImport.caution.sizeDisagrees":
    "This file gives its width and height twice and the two don't agree. We went with the one the stitches themselves line up with, so check the chart came out the shape you expect.",
  "chartImport.caution.outlinePlacement":
    "Some outline lines sit in positions we've never seen before, so they may be half a square out. Only the outline is affected, never a stitch.",
  "chartImport.caution.partStitchesFilled":
    "Some squares in this chart are filled by two part-stitches meeting along a diagonal. A square like that is completely covered, so it came in as one whole stitch — the picture is the same, but the stitch count for those squares isn't.",
  "chartImport.caution.halfStitchSide":
    "Some half stitches lean the other way from your original. We keep the diagonal they sit on, but not which side of it is filled, so those squares may look mirrored.",
  "chartImport.caution.partStitchDropped":
    "A square in this chart held two part-stitches of different colors along the same diagonal. Our charts keep one of those, so one of them was dropped and that square is emptier than your original. Check it before you stitch.",
  "chartImport.caution.notesTrimmed":
    "This file's notes are longer than a chart can keep, so only the first part came across. Your original file still has all of them.",
};
