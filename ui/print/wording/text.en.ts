import { CONSTRUCTION_LABELS_EN } from "../../base/construction-labels";
import type { Craft } from "../../base/vocabulary";

/** Each craft's short name and its words for one cell and for several, as printed pages use them. */
const CRAFT_WORDS: Readonly<Record<Craft, readonly [name: string, one: string, many: string]>> = {
  crossStitch: ["Cross stitch", "stitch", "stitches"],
  c2c: ["Corner to corner", "tile", "tiles"],
  graphghan: ["Graphghan", "block", "blocks"],
  tapestry: ["Tapestry crochet", "stitch", "stitches"],
  mosaicOverlay: ["Overlay mosaic", "stitch", "stitches"],
  mosaicInset: ["Inset mosaic", "stitch", "stitches"],
  filet: ["Filet crochet", "square", "squares"],
  tunisian: ["Tunisian crochet", "stitch", "stitches"],
  grannyPixel: ["Granny pixels", "square", "squares"],
  knitStranded: ["Stranded knitting", "stitch", "stitches"],
  knitIntarsia: ["Intarsia knitting", "stitch", "stitches"],
  diamondPainting: ["Diamond painting", "drill", "drills"],
  beadLoom: ["Loom beading", "bead", "beads"],
  beadPeyote: ["Peyote beading", "bead", "beads"],
  beadBrick: ["Brick beading", "bead", "beads"],
  weaving: ["Weaving", "square", "squares"],
};

const WEIGHT_WORDS = ["lace", "super fine", "fine", "light", "worsted", "bulky", "super bulky", "jumbo"];

/**
 * The texts of other parts of the catalogue that printed pages read, under
 * the same keys: craft names and cell nouns, the construction labels of
 * garment pieces, corners, units and yarn weights.
 */
const SHARED_TEXT_EN: Readonly<Record<string, string>> = {
  ...CONSTRUCTION_LABELS_EN,
  ...Object.fromEntries(
    Object.entries(CRAFT_WORDS).flatMap(([craft, [name, one, many]]) => [
      [`craft.${craft}.short`, name],
      [`noun.cell.${craft}`, one],
      [`noun.cellsPlural.${craft}`, many],
      [`noun.cells.${craft}`, `{count, plural, one {# ${one}} other {# ${many}}}`],
    ]),
  ),
  "corner.topLeft": "top left",
  "corner.topRight": "top right",
  "corner.bottomLeft": "bottom left",
  "corner.bottomRight": "bottom right",
  "unit.cm": "cm",
  "unit.in": "in",
  "photo.yarn.weightWordN": "{word} ({n})",
  ...Object.fromEntries(WEIGHT_WORDS.map((word, n) => [`newPattern.weightWord.${n}`, word])),
  ...Object.fromEntries(
    WEIGHT_WORDS.map((word, n) => [`yarnWeight.${n}`, n === 4 ? "worsted (medium, 4)" : `${word} (${n})`]),
  ),
};

/** The finished measurements' printed labels, by letter or meaning, under "print.sizes.finished.". */
const FINISHED_LABELS: Readonly<Record<string, string>> = {
  A: "Neck width",
  B: "Collar height",
  C: "Shoulder width",
  D: "Chest flat width",
  E: "Hem flat width",
  F: "Waistband flat width",
  G: "Sleeve length",
  H: "Cuff height",
  I: "Armhole straight seam",
  J: "Length from shoulder",
  K: "Pocket welt width",
  L: "Pocket opening length",
  chestCircumference: "Chest circumference",
  armholeDepthVertical: "Armhole depth",
  armholeOffset: "Armhole offset",
  waistbandCircumferenceClosed: "Waistband circumference, closed",
  waistbandHeight: "Waistband height",
  hemCircumferenceBody: "Hem circumference",
  highHipEstimate: "High hip estimate",
  cuffCircumference: "Cuff circumference",
  sleeveBottomCircumference: "Sleeve bottom circumference",
  cbnToCuff: "Center back neck to cuff",
  bodyMidChest: "Body at mid chest",
  shoulderDrop: "Shoulder drop",
  shoulderDropCap: "Shoulder drop at the cap",
  easeChestOverMid: "Chest ease over mid chest",
  easeChestOverTop: "Chest ease over the top",
};

/** A garment's printed texts: its measurement sheet, why a size cannot be printed, and the labels and shaping groups of instructions combined over sizes. */
const GARMENT_TEXT_EN: Readonly<Record<string, string>> = {
  "print.sizes.issue.damagedPiece": "A required garment piece is unreadable or missing. Print This size instead.",
  "print.sizes.issue.missingInput":
    "Saved drafting measurements or section colours are missing. Print This size instead.",
  "print.sizes.issue.conflictingInput":
    "The pieces do not share the same saved drafting choices. Print This size instead.",
  "print.sizes.issue.unavailableDefinition": "This garment has no available size definition. Print This size instead.",
  "print.sizes.issue.editedShape": "Saved shaping or gauge has changed. Print This size instead.",
  "print.sizes.issue.draftFailed": "This size could not be drafted safely. This size is excluded.",
  "print.sizes.issue.invalidArtwork": "A saved section colour is missing. This size is excluded.",
  "print.sizes.issue.artworkTooLarge":
    "Artwork would cross an edge or shaping. This size is excluded; artwork is never stretched or cropped.",
  "print.sizes.issue.verificationFailed": "Written rows could not be verified. This size is excluded.",
  "print.sizes.issue.unsupportedChart":
    "Other sizes are unavailable for this chart’s stitch or shape. Print This size instead.",
  "print.sizes.issue.missingDefinition": "This chart has no saved size definition. Print This size instead.",
  "print.sizes.issue.ambiguousDefinition": "More than one size definition matches this chart. Print This size instead.",
  "print.sizes.issue.invalidSize": "This size cannot be prepared safely. It is excluded.",
  "print.prepare.tooLarge":
    "These sizes need too much memory to prepare together. Choose fewer sizes or smaller charts, or print the current size.",
  "print.prepare.unexpected": "Pages could not be prepared. Please try again, or choose fewer sizes or smaller charts.",
  "print.prepare.unreadablePiece": "The garment piece “{piece}” could not be read.",
  "print.prepare.pieceNumber": "piece {count}",
  "print.prepare.noPieces": "This garment has no readable pieces.",
  "print.prepare.invalidQuantity": "The garment piece “{piece}” has an invalid quantity ({quantity}).",
  "print.prepare.cannotGrade": "This garment cannot be drafted in other sizes.",
  "print.prepare.pieceProblem": "{piece}: {reason}",
  "print.prepare.missingPiece": "The selected garment piece “{piece}” is unavailable.",
  "print.doc.garmentConstructionFallback":
    "Making and assembly instructions are provided in English using the pattern’s {terms} terms. Materials and page labels use your selected language.",
  "print.doc.garmentStandardBasis":
    "Saved drafting measurements are unavailable. This sheet uses the standard {size} draft; compare it with your blocked pieces.",
  "print.doc.garmentEditedGauge":
    "These measurements and assembly steps describe the saved draft. The gauge has changed; check the blocked pieces against this sheet before joining.",
  "print.doc.garmentEssentialsUnavailable":
    "The saved pieces no longer match a verified draft. The measurement sheet and assembly, including any fringe, cannot be verified. Check the piece dimensions and finishing before making the garment.",
  "print.sizes.body": "To fit / body measurements ({unit})",
  "print.sizes.finished": "Finished garment measurements ({unit})",
  "print.sizes.ease": "{measurement} ease ({unit})",
  "print.sizes.sizeHeading": "Size {size}",
  "print.sizes.allSizes": "All sizes:",
  "print.sizes.groupSpanFrom":
    "Rows {from}-{to}, starting with {count} sts: {clause}, except on the shaping rows below.",
  "print.sizes.groupSpan": "Rows {from}-{to}: {clause}, except on the shaping rows below.",
  "print.sizes.groupDecrease":
    "{count, plural, one {Decrease row} other {Decrease rows}} {rows}: {clause} [{counts} sts]",
  "print.sizes.groupIncrease":
    "{count, plural, one {Increase row} other {Increase rows}} {rows}: {clause} [{counts} sts]",
  "print.sizes.rowRange": "Rows {from}–{to}",
  "print.sizes.followChart": "follow the chart",
  "print.sizes.fastenSew": "Fasten off, leaving a long tail for sewing.",
  "print.sizes.sectionHeading": "{name} - {rows}. Starts with {from} sts and ends with {to} sts.",
  "print.sizes.bandRow": "{Ch} {n}, {sc} in each st across, turn. Stripes, stitch 1 to {count}: {stripes}.",
  "print.sizes.bandRowBlo":
    "{Ch} {n}, {sc} in the back loop only (BLO) of each st across, turn. Stripes, stitch 1 to {count}: {stripes}.",
  "print.sizes.rowBlo": "{Ch} {n}, {sc} in the back loop only (BLO) of each st across, turn.",
  "print.sizes.chartColors": "Follow the chart for color changes, keeping to your size line.",
  "print.sizes.unit.yd": "yd",
  "print.sizes.unit.m": "m",
  "print.sizes.yarnAmount": "{amount} {unit}; skeins: {skeins}",
  "print.sizes.manualSkeins": "Designer supplied: {count} skeins.",
  "print.sizes.excluded": "Excluded sizes",
  "print.sizes.skipped": "{size} · {piece}: {reason}",
  "print.sizes.name.XS": "Extra small",
  "print.sizes.name.S": "Small",
  "print.sizes.name.M": "Medium",
  "print.sizes.name.L": "Large",
  "print.sizes.name.XL": "Extra large",
  "print.sizes.groupShaping": "{count, plural, one {Shaping row} other {Shaping rows}} {rows}: {clause} [{counts} sts]",
  "print.sizes.title": "Sizes",
  "print.sizes.combinedKey": "One key for all {count} sizes: {sizes}",
  "print.sizes.keyCountSize": "Stitch counts in the key are for size {size}.",
  "print.sizes.keyAmountsPerSize": "Yarn amounts for every size are on the sizing sheet.",
  "print.sizes.yarnLede": "{colors, plural, one {One color} other {# colors}} of {weight} yarn.",
  "print.sizes.coverTotal": "{total} (size {size})",
  "print.sizes.hookSuggestion": "{range} mm (to verify)",
  "print.sizes.yarnSuggestion": "{weight} (to verify)",
  "print.sizes.notionItem": "{name}: {count}",
  "print.sizes.notions": "{items}; tapestry needle; stitch markers",
  "print.sizes.combinedSizing": "Sizing ({unit})",
  "print.sizes.gaugeBasis": "Every size is drafted for this gauge; work a swatch and check it before you start.",
  "print.sizes.gaugeOne": "Gauge: {body}.",
  "print.sizes.gaugeLine": "Gauge: {body}; bands: {band}.",
  "print.sizes.bodyGauge": "Body gauge",
  "print.sizes.bandGauge": "Band gauge",
  "print.sizes.yarn": "Estimated yarn per size",
  "print.sizes.yarnMethod": "Yarn is estimated from each size's stitches and includes the waste allowance.",
  "print.sizes.yarnUnavailable": "A size shown with — has no yarn estimate: the chart's gauge gives no yarn per cell.",
  "print.sizes.blankWidth": "Width",
  "print.sizes.blankLength": "Length",
  "print.sizes.blankBody":
    "Every size carries the same artwork stitch for stitch; only the plain background around it changes.",
  "print.sizes.stitchesPerColor": "Stitches per color",
  "print.sizes.totalStitches": "Total stitches",
  "print.sizes.swatchYarn": "Measure how many {unit} of yarn a gauge swatch uses to work out the yarn for your size.",
  "print.sizes.piecesColors": "Colors by piece",
  "print.sizes.pieceColors": "{pieces}: {colors}",
  "print.sizes.constructionEnglish": "English construction · {terms} terms",
  "print.sizes.constructionFallback": "Construction and assembly instructions are given in English.",
  "print.sizes.combinedCharts": "Each chart holds every size: follow the outline of your size.",
  "print.sizes.stripNote": "Striped bands are shown as a {rows}-row sample: repeat it over the rows of your size.",
  "print.sizes.combinedWritten": "The written instructions give every size: follow the numbers of your size.",
  "print.exportChoice.requiredCharts":
    "This written section refers to the chart. The required chart pages are included.",
  "print.sizes.stripTitle": "{name} sample",
  "print.sizes.sizeLines": "Size lines",
  "print.sizes.columnsLargest": "columns of size {size}",
  "print.sizes.graphicLabel": "Graphic: keep at {count} sts",
  "print.sizes.pieceMake": "{name} (make {count})",
  "print.sizes.mirrorIntro": "Work as the {name}, mirrored:",
  "print.sizes.mirrorEdges":
    "shaping worked at the start of a row is worked at its end, and shaping at the end at its start",
  "print.sizes.mirrorSteps": "work the same rows in the same order, reading each row from its other end",
  "print.sizes.mirrorSections": "where the piece divides, work its sections in the opposite order",
  "print.sizes.assembly": "Assembly and finishing",
  "print.sizes.keepSewingTails": "Block each piece to its finished measurements, keeping the long tails for sewing.",
  "print.sizes.sewShoulders": "Sew the shoulder seams.",
  "print.sizes.sewSleeves": "Sew the sleeves into the armholes, then sew the side and sleeve seams.",
  "print.doc.bodyGauge": "Body gauge: {gauge}",
  "print.doc.bandGauge": "Band gauge: {gauge}",
  ...Object.fromEntries(
    Object.entries(FINISHED_LABELS).map(([name, label]) => [`print.sizes.finished.${name}`, label]),
  ),
};

/**
 * The English texts of printed pattern documents, by catalogue key: the
 * `print.doc.*` texts and the shared texts they read. Every document's
 * English translator is made over this table, in the main thread and in
 * the preparation worker alike; `DEFAULT_PRINT_WORDING` is read from it too.
 */
export const PRINT_TEXT_EN: Readonly<Record<string, string>> = Object.freeze({
  ...SHARED_TEXT_EN,

  "print.doc.kicker": "{craft} pattern",
  "print.doc.kicker.terms": "{craft} pattern · {terms} terms",
  "print.doc.size": "{cols} × {rows} {cellsPlural}",
  "print.doc.gridSize": "{cols} × {rows}",
  "print.doc.finished": "About {width} × {height} {unit}",
  "print.doc.fabric": "{count}-count",
  "print.doc.gauge.in": "{stitches} sts × {rows} rows = 4 in",
  "print.doc.gauge.cm": "{stitches} sts × {rows} rows = 10 cm",
  "print.doc.gauge.cells.in": "{across} × {down} {cellsPlural} = 1 in",
  "print.doc.gauge.cells.cm": "{across} × {down} {cellsPlural} = 10 cm",
  "print.doc.gauge.tiles.in": "{across} × {down} tiles = 4 in",
  "print.doc.gauge.tiles.cm": "{across} × {down} tiles = 10 cm",
  "print.doc.pageOf": "Page {page} of {total}",
  "print.doc.chart": "Chart",
  "print.doc.chartSheet": "Chart {sheet} of {total}",
  "print.doc.compactChartLabel": "{chart} · {rows} · {cols}",
  "print.doc.row": "Row {first}",
  "print.doc.rows": "Rows {first}–{last}",
  "print.doc.col": "Column {first}",
  "print.doc.cols": "Columns {first}–{last}",
  "print.doc.chartTag": "{style} · sheet {sheet} of {total}",
  "print.doc.colorwayHeading": "{title} — {colorway}",
  "print.doc.chartStyle.blocks": "Color",
  "print.doc.chartStyle.symbols": "Black and white",
  "print.doc.chartStyle.both": "Color + symbols",
  "print.doc.chartLede.full": "The full chart, {size}. One square is one {cell}.",
  "print.doc.chartLede.sheet": "{range}. One square is one {cell}.",
  "print.doc.chartStartAt": "Start at the {corner} corner.",
  "print.doc.overlapNote": "Shaded rows and columns repeat from the previous page.",
  "print.doc.startHere": "Start",
  "print.doc.ref.bw.one": "Black-and-white sheet: page {page}.",
  "print.doc.ref.bw.many": "Black-and-white sheets: pages {first}–{last}.",
  "print.doc.ref.rows.one": "Written rows: page {page}.",
  "print.doc.ref.rows.many": "Written rows: pages {first}–{last}.",
  "print.doc.ref.rowsOn.one": "Row {row}: page {page}.",
  "print.doc.ref.rowsOn.many": "Rows {first}–{last}: page {page}.",
  "print.doc.ref.roundsOn": "{rounds}: page {page}.",
  "print.doc.ref.piecesOn.one": "Piece {tag}: page {page}.",
  "print.doc.ref.piecesOn.many": "Pieces {first}–{last}: page {page}.",
  "print.doc.verifiedOnPage":
    "{checked} of {total, plural, one {# row} other {# rows}} on this page checked against the chart.",
  "print.doc.previewCaption": "Digital preview",
  "print.doc.by": "by {name}",
  "print.doc.licensedTo": "Licensed to {name} · Order {order}",
  "print.doc.licensedToNoOrder": "Licensed to {name}",

  "print.doc.notes": "Notes",
  "print.doc.notesContinued": "Notes (continued)",
  "print.doc.colorKey": "Color key",
  "print.doc.colorKeyContinued": "Color key (continued)",
  "print.doc.materials": "Materials",
  "print.doc.materialsContinued": "Materials (continued)",
  "print.doc.instructions": "Written rows",
  "print.doc.instructionsContinued": "Written rows (continued)",
  "print.doc.terms": "Copyright & terms",
  "print.doc.termsContinued": "Copyright & terms (continued)",
  "print.doc.pieces": "Pieces",

  "print.doc.col.symbol": "Symbol",
  "print.doc.col.key": "Key",
  "print.doc.col.color": "Color",
  "print.doc.col.yarn": "Yarn",
  "print.doc.col.thread": "Thread",
  "print.doc.col.code": "Code",
  "print.doc.col.skeins": "Skeins",
  "print.doc.col.skeins.noted": "Skeins*",
  "print.doc.col.estimate": "Estimate",
  "print.doc.col.lot": "Lot #",
  "print.doc.col.fractional": "Fractional",
  "print.doc.col.backstitch": "Backstitch",

  "print.doc.skeins": "{count, plural, one {# skein} other {# skeins}}",
  "print.doc.yards": "{count} yd",
  "print.doc.meters": "{count} m",
  "print.doc.yardsFine": "{amount} yd",
  "print.doc.metersFine": "{amount} m",
  "print.doc.lessThanM": "less than 1 m",
  "print.doc.lessThanYd": "less than 1 yd",
  "print.doc.strands": "{count, plural, one {# strand} other {# strands}}",
  "print.doc.totalAmount": "Total amount: {amounts}",
  "print.doc.noStitch.count": "{count, plural, one {# square} other {# squares}}",
  "print.doc.diagonalRows": "{count, plural, one {# diagonal row} other {# diagonal rows}}",
  "print.doc.piece.sts": "{count, plural, one {# st} other {# sts}}",
  "print.doc.piece.stsChange": "{first} → {last} sts",
  "print.doc.emptyCells": "{count, plural, one {{cells} has no stitch.} other {{cells} have no stitch.}}",
  "print.doc.itemCode": "Item # {code}",
  "print.doc.lotNumber": "Lot # {lot}",
  "print.doc.amountUnavailable": "Amount unavailable — measure the material used in a swatch.",

  "print.doc.materialsTag.tool.hook": "hook",
  "print.doc.materialsTag.tool.needle": "needle",
  "print.doc.materialsTag.tool.pen": "drill pen",
  "print.doc.materialsTag.tool.shuttle": "shuttle",
  "print.doc.materialsTag.gauge": "gauge",
  "print.doc.materialsLede.thread":
    "Thread used in the sample: {detail} in {colors, plural, one {# color} other {# colors}}.",
  "print.doc.materialsLede.yarn":
    "Yarn used in the sample: {detail} in {colors, plural, one {# color} other {# colors}}.",
  "print.doc.countsFromChart": "{cell} counts come from the chart.",
  "print.doc.estimateNote":
    "Estimates come from the chart's gauge and include {waste}% extra for tails and color changes.",
  "print.doc.skeinNote":
    "* Skeins are estimates from the designer's sample swatch: about {perCell} per {cell}, {perSkein} skeins, plus {waste}% for tails and color changes.",
  "print.doc.lotNote": "Buy each color from one dye lot and write the lot number in the last column.",
  "print.doc.approximate": "Colors are approximate. Screens and printers show yarn and thread colors differently.",
  "print.doc.approximateColors": "Colors on screen and in print are approximate.",
  "print.doc.unknownColor": "Unknown color",
  "print.doc.noLongerMade": "no longer made",
  "print.doc.anyYarn.plain": "Any yarn in this color",
  "print.doc.anyYarn": "Any {weight} yarn in this color",
  "print.doc.invalidStrands":
    "Some thread strand counts are invalid. Automatic amounts for those colors are unavailable. Check the thread’s strand count before planning supplies.",
  "print.doc.crossScope":
    "Thread estimate covers full crosses, fractional stitches and backstitch, using each color’s strands. Knots, beads and travel between separate lines are not estimated. Allow extra thread for them. A saved swatch is treated as full crosses worked with 2 strands.",
  "print.doc.filetScope":
    "Filet uses one yarn. Open spaces use chains and double crochet; a filled-cell swatch cannot estimate them. Automatic amounts are unavailable. Set the whole project’s skein amount manually.",
  "print.doc.filetYarn": "Filet yarn (whole project)",
  "print.doc.fractionalNote":
    "Fractional stitches are shown as part of a square: a quarter fills one corner, a half fills a diagonal, a three-quarter fills both.",
  "print.doc.backstitchNote":
    "Backstitch lines are worked after the cross stitches. The number is the length in squares.",

  "print.doc.crossFabricSetup":
    "Suggested fabric setup for the recorded stitch count: {count}-count Aida, with each cross worked over one square (over one). Alternatively use {evenCount}-count evenweave or linen, with each cross over two fabric threads (over two); both give {count} crosses per inch and the printed stitched dimensions. Fabric type is not recorded in this chart; choose one of these matching setups.",
  "print.doc.crossFabricCut":
    "Suggested fabric to cut: at least {width} × {height} {unit}, including {allowance} {unit} of extra fabric on every side for handling and finishing. This is a planning allowance; add more if your border, hoop or mounting method needs it.",
  "print.doc.crossFabricUnavailable":
    "Fabric count is not recorded. Choose Aida worked over one square, or evenweave/linen worked over two threads; the latter needs twice the count to give the same stitched size. Calculate the stitched width and height from stitches per inch, then add a handling and finishing allowance on every side before cutting.",
  "print.doc.crossMakingNotes":
    "One chart square is one cross stitch. Use a tapestry needle and a hoop or frame suited to your fabric; follow the strand counts in the colour key. Fold the fabric in half both ways to find its centre, align the chart centre there, and count to your chosen starting stitch. Keep the top leg of each cross in the same direction. Secure thread ends under existing stitches on the back, without knots; leave blank squares unstitched. Work any fractional stitches and backstitch using their chart marks and keys.",

  "print.doc.instructionsLede": "Colors in the order you work them, {cell} count in brackets.",
  "print.doc.rowOrder.alternating": "Rows alternate direction.",
  "print.doc.rowOrder.leftToRight": "Every row is read left to right.",
  "print.doc.rowOrder.rightToLeft": "Every row is read right to left.",
  "print.doc.section.increase": "Increase",
  "print.doc.section.decrease": "Decrease",
  "print.doc.section.shaping": "Shaping",
  "print.doc.sectionHeading.one": "{label} · row {first}",
  "print.doc.sectionHeading.many": "{label} · rows {first}–{last}",
  "print.doc.sectionHeading.one.continued": "{label} · row {first} (continued)",
  "print.doc.sectionHeading.many.continued": "{label} · rows {first}–{last} (continued)",
  "print.doc.pieceHeadingContinued": "{heading} (continued)",
  "print.doc.termsTag": "{terms} terms",
  "print.doc.mosaicDisclosure": "Color planning chart — mosaic stitch placement has not been checked",
  "print.doc.mosaicConventions":
    "The designer supplies the mosaic conventions: overlay or inset, and which rows are worked in which color.",
  "print.doc.noStitch.refused.c2cHole":
    "A No stitch area sits inside a C2C diagonal. One C2C piece can’t have a hole there, so there are no written rows for this chart yet. Work from the chart and skip the No stitch squares.",
  "print.doc.noStitch.refused.inTheRound":
    "Written rows that follow No stitch areas in the round are coming. Work from the chart and skip the No stitch squares, or switch the pattern to Flat for written rows.",
  "print.doc.noStitch.refused.sideToSide":
    "Written rows worked side to side that follow No stitch areas are coming. Work from the chart and skip the No stitch squares, or set Work it to Bottom up or Top down for written rows.",
  "print.doc.noStitch.refused.comingSoon":
    "Written rows that follow No stitch areas are coming for this craft. For now, work from the chart and skip the No stitch squares.",

  "print.doc.spec.tool.hook": "Hook",
  "print.doc.spec.tool.needle": "Needle",
  "print.doc.spec.tool.pen": "Drill pen",
  "print.doc.spec.tool.shuttle": "Shuttle",
  "print.doc.spec.yarn": "Yarn",
  "print.doc.spec.size": "Size",
  "print.doc.spec.finished": "Finished size",
  "print.doc.spec.fabric": "Fabric",
  "print.doc.spec.gauge": "Gauge",
  "print.doc.spec.gauge.UK": "Tension",
  "print.doc.spec.colors": "Colors",
  "print.doc.spec.total": "Total",
  "print.doc.spec.notions": "Notions",
  "print.doc.spec.rows": "Rows",
  "print.doc.terms.pattern": "Pattern",
  "print.doc.terms.designer": "Designer",
  "print.doc.terms.number": "Pattern no.",
  "print.doc.terms.version": "Version",
  "print.doc.terms.shop": "Shop",

  "print.doc.noStitch.key": "No stitch — skip these squares",
  "print.doc.noStitch.chip": "No stitch",
  "print.doc.noStitch.note.blank": "Squares inside a heavy outline have no stitches: skip them. No yarn goes there.",
  "print.doc.noStitch.note.shaded": "Shaded squares have no stitches: skip them. No yarn goes there.",

  ...GARMENT_TEXT_EN,
});
