// English messages of the written instructions, in the message syntax of
// ./message. Stitch words arrive as arguments in the chart's terms.
import type { MessageKey } from "./catalog";

export const EN_MESSAGES: Readonly<Record<MessageKey, string>> = {
  // Line words and numbers
  blank: "blank",
  row: "Row {n}",
  round: "Rnd {n}",
  pick: "Pick {n}",
  "lineWord.c2c": "Row",
  "lineWord.rows": "Row",
  "lineWord.filet": "Row",
  "lineWord.knit": "Row",
  "lineWord.beads": "Row",
  "lineWord.peyote": "Row",
  "lineWord.brick": "Row",
  "lineWord.weaving": "Pick",
  "lineWord.tunisian": "Row",
  "lineWord.granny": "Row",
  roundWord: "Rnd",
  ordinal: "{n, selectordinal, one {#st} two {#nd} few {#rd} other {#th}}",
  columnOf: "column {n}",
  // Counts
  countTiles: "{n, plural, one {# tile} other {# tiles}}",
  countSquares: "{n, plural, one {# square} other {# squares}}",
  countBlocks: "{n, plural, one {# block} other {# blocks}}",
  countBeads: "{n, plural, one {# bead} other {# beads}}",
  countEnds: "{n, plural, one {# end} other {# ends}}",
  countDrills: "{n, plural, one {# drill} other {# drills}}",
  countKnitStitches: "{n, plural, one {# stitch} other {# stitches}}",
  countWorkedStitches: "{n, plural, one {# stitch} other {# stitches}}",
  block: "{n, plural, one {# block} other {# blocks}}",
  space: "{n, plural, one {# space} other {# spaces}}",
  knitTotal: "{n}",
  countStitches: "{n} {abbr}",
  // Vocabulary
  filetBlockLabel: "block",
  filetSpaceLabel: "space",
  filetBlockAbbr: "blk",
  filetSpaceAbbr: "sp",
  "chartUnit.c2c": "tiles",
  "chartUnit.rows": "squares",
  "chartUnit.filet": "squares",
  "chartUnit.knit": "squares",
  "chartUnit.beads": "beads",
  "chartUnit.peyote": "beads",
  "chartUnit.brick": "beads",
  "chartUnit.weaving": "squares",
  "chartUnit.tunisian": "squares",
  "chartUnit.granny": "squares",
  "phase.first": "",
  "phase.increase": "inc",
  "phase.decrease": "dec",
  "phase.incDec": "inc/dec",
  "phase.decInc": "dec/inc",
  "side.RS": "RS",
  "side.WS": "WS",
  "direction.rightToLeft": "right to left",
  "direction.leftToRight": "left to right",
  "direction.upLeft": "up and to the left",
  "direction.upRight": "up and to the right",
  "direction.downLeft": "down and to the left",
  "direction.downRight": "down and to the right",
  "direction.bottomToTop": "bottom to top",
  "direction.topToBottom": "top to bottom",
  "direction.towardsFold": "towards the fold on each face",
  "direction.awayFromFold": "away from the fold on each face",
  "edge.top": "top",
  "edge.bottom": "bottom",
  "edge.left": "left",
  "edge.right": "right",
  "corner.bottomRight": "bottom right",
  "corner.bottomLeft": "bottom left",
  "corner.topRight": "top right",
  "corner.topLeft": "top left",
  "listEdge.top": "top",
  "listEdge.bottom": "bottom",
  "listEdge.left": "left",
  "listEdge.right": "right",
  "listCorner.bottomRight": "bottom right",
  "listCorner.bottomLeft": "bottom left",
  "listCorner.topRight": "top right",
  "listCorner.topLeft": "top left",
  fromEdge: "from the {edge}",
  "craftName.crossStitch": "Cross stitch",
  "craftName.c2c": "Corner-to-corner (C2C) crochet",
  "craftName.graphghan": "Graphghan crochet",
  "craftName.tapestry": "Tapestry crochet",
  "craftName.mosaicOverlay": "Overlay mosaic crochet",
  "craftName.mosaicInset": "Inset mosaic crochet",
  "craftName.filet": "Filet crochet",
  "craftName.tunisian": "Tunisian crochet",
  "craftName.grannyPixel": "Granny-square pixel crochet",
  "craftName.knitStranded": "Stranded knitting",
  "craftName.knitIntarsia": "Intarsia knitting",
  "craftName.diamondPainting": "Diamond painting",
  "craftName.beadLoom": "Bead loom",
  "craftName.beadPeyote": "Peyote stitch",
  "craftName.beadBrick": "Brick stitch",
  "craftName.weaving": "Weaving",
  "knitConstruction.flat": "worked flat",
  "knitConstruction.inTheRound": "worked in the round",
  "sizePreset.lovey": "Lovey / security",
  "sizePreset.baby": "Baby (receiving)",
  "sizePreset.stroller": "Stroller",
  "sizePreset.crib": "Crib",
  "sizePreset.lapghan": "Lapghan",
  "sizePreset.throw": "Throw",
  "sizePreset.twin": "Twin",
  "sizePreset.full": "Full / double",
  "sizePreset.queen": "Queen",
  "sizePreset.king": "King",
  sizeStandardNote: "Standard size, editable — blanket sizes vary by source.",
  // Header sentences
  c2cTileName: "{tile, select, dc {standard {dc} tiles} hdc {mini {hdc} tiles} other {{sc} tiles}}",
  termsLabel: "{terms, select, UK {UK terms} other {US terms}}",
  handedness: "{left, select, yes {left-handed} other {right-handed}}",
  c2cStart: "Row 1 is the single tile in the {corner} corner of the chart.",
  c2cAlternate:
    "Rows alternate direction: Row 2 starts at the {edge} edge, and every row after it starts where the row before it ended.",
  graphC2cAlternate:
    "On the chart, Row 2 starts at the {edge} edge; turn after each diagonal, so every row starts where the row before it ended.",
  graphC2cShapingUnavailable:
    "The construction method for {kind, select, hole {a hole inside a C2C diagonal} other {this shaped C2C chart}} is not recorded. Rectangular increase and decrease instructions do not apply. This chart does not provide a complete making recipe.",
  graphC2cTileEdges:
    "Turn after each diagonal and read its shaping from the chart. Where a diagonal grows at its start, {ch} {startChains} and make a first tile; where it shrinks, {slSt} across the 3 {stitch} and into the {ch}-{turnChains} space, then {ch} {turnChains} and work 3 {stitch} in that space. Where it grows at its end, make a tile in the final {ch}-{turnChains} space; where it shrinks, {slSt} into that final space and leave it unworked.",
  c2cTileEdges:
    "Turn after each diagonal. At an increase start, {ch} {startChains} and make a first tile as above; at a decrease start, {slSt} across the 3 {stitch} and into the {ch}-{turnChains} space, then {ch} {turnChains} and work 3 {stitch} in that space. At an increase end, make a tile in the final {ch}-{turnChains} space; at a decrease end, {slSt} into that final space and leave it unworked. Follow the stated start/end phase on every diagonal, including the mixed phases of a rectangle.",
  c2cTileRecipe:
    "Each chart square is one tile: {ch} {turnChains} and 3 {stitch}; count the tile once, not its individual stitches or chains. First tile: {ch} {startChains}, {stitch} in the {intoCh} {ch} from the hook and in each of the next 2 {ch}. Each following tile: {slSt} into the next tile's {ch}-{turnChains} space, {ch} {turnChains}, then 3 {stitch} in that same space.",
  c2cTileRecipeUnavailable:
    "Each chart square is one {stitch} tile. Tiles in {stitch} are made in more than one way and this chart does not record which: use the tile method of your pattern source, and count each tile once.",
  graphCrochetRowStart:
    "{alternating, select, yes {Turn after each row. } other {Cut the yarn at each row end and join new yarn at the next row start with the right side facing. }}{n, plural, =0 {Begin each row without a turning chain. } other {Begin each row with {ch} #; this chain does not count as a stitch. }}The shaping of each row is noted beside the chart.",
  crochetRowStart:
    "{alternating, select, yes {From Row 2, turn after each row. } other {For flat rows read in the same direction, cut the yarn at each row end and join new yarn at the next row start with the right side facing. }}{n, plural, =0 {Begin each new row without a turning chain. } other {Begin each new row with {ch} #; this chain does not count as a stitch. }}Work the first stitch in the first stitch of the previous row and the last stitch in its last stitch, following any stated shaping.",
  graphRowNote: "{after, select, yes {After Row {n}:} other {Row {n}:}}",
  graphGap: "after {after, plural, one {# stitch} other {# stitches}}, {operation}",
  graphKnitRoundShaping:
    "No-stitch squares are outside the live stitches of a round: do not skip a live stitch as if it were a blank square. A narrower round requires decreases or stitches bound off, and a wider round requires increases or new stitches cast on. This chart records the resulting stitch counts, but not the decrease or increase method and placement; obtain the designer’s circular shaping instructions before making the shaped rounds.",
  c2cPhaseKey:
    "inc = increase (row gets one tile longer); dec = decrease (one tile shorter); inc/dec = increase at the start of the row, decrease at the end; dec/inc = decrease at the start, increase at the end.",
  crochetColorwork:
    "Change colour by completing the final yarn-over of the stitch before the new colour with the new yarn; work the next stitch in the new colour. {tapestry, select, yes {For tapestry, lay unused yarn along the top of the previous row and crochet over it, keeping it loose enough for the fabric to lie flat. Leave a colour at the edge when it is not needed across the row; do not carry it through the whole piece unnecessarily.} other {Use a separate bobbin or ball for each separate colour area, even when the same colour appears again. Drop unused yarn on the wrong side at the colour change; pick it up when returning to that area. Avoid carrying yarn across large areas; cut it with a tail for weaving in when it is no longer needed.}}",
  knitColorwork:
    "{intarsia, select, yes {For flat intarsia, use a separate bobbin or ball for each separate colour area, even when the same colour appears again. Drop the old yarn on the wrong side and bring the new yarn up from under it at every colour change to interlock the strands and avoid a hole. Do not strand yarn across the back of separate areas.} other {For stranded colourwork, carry unused yarn as loose floats on the wrong side. Spread the stitches on the needle before changing colours so the floats do not pull the fabric tight. Keep the yarns in a consistent order and secure long floats as needed without tightening them.}}",
  knitIntarsiaRound:
    "These intarsia colour-change notes apply to flat work. Circular intarsia also needs the designer's specific return/join method so each separate yarn source reaches its next stitch; that method is not recorded in this chart.",
  crochetFinish:
    "After the final row or diagonal, fasten off: cut the yarn leaving a tail for weaving in, draw the tail through the last loop and secure it. Weave in all ends on the wrong side and block according to the yarn care instructions.",
  knitFinish:
    "After the final row or round, bind off all remaining live stitches loosely in pattern, preserving the edge width. Cut the yarn, draw the tail through the final loop, weave in all ends on the wrong side and block according to the yarn care instructions.",
  chartSize: "Chart: {cols} × {rows} {unit} (width × height).",
  rowsWorkFrom:
    "Row 1 is the {from} row of the chart. {alternating, select, yes {Rows are worked back and forth: odd rows (RS) read {dir}, even rows (WS) read the other way.} other {Every row is read {dir} with the right side facing.}}",
  rowsWorkSideToSide:
    "Worked side to side: each column of the chart is one row. Row 1 is the {startEdge} column of the chart, starting at the {from}. {alternating, select, yes {Rows are worked back and forth: odd rows (RS) read {dir}, even rows (WS) read the other way.} other {Every row is read {dir} with the right side facing.}}",
  plainSideToSide:
    "Each column of the chart is one row of the work, so the rows run up and down the chart and the piece grows from one side to the other.",
  cellMeans:
    "Each chart square is worked as {cellStitches} {abbr} across and {cellRows, plural, one {# row} other {# rows}} up.",
  foundation:
    "Foundation: {ch} {chains} ({stitches} {abbr} + {turning} turning {ch}). Row 1 begins in the {intoCh, selectordinal, one {#st} two {#nd} few {#rd} other {#th}} {ch} from the hook. The turning {ch} does not count as a stitch.",
  filetFoundation:
    "Foundation: {ch} {chains} for {squares, plural, one {# square} other {# squares}} ({sts} sts per row, counting the turning chain as a {abbr}). Row 1 starts with a {firstIsBlock, select, yes {block: {abbr} in the {intoCh, selectordinal, one {#st} two {#nd} few {#rd} other {#th}} {ch} from the hook and in each of the next {w} {ch}, first block made (the 3 skipped {ch} count as the first {abbr}).} other {space: {abbr} in the {intoCh, selectordinal, one {#st} two {#nd} few {#rd} other {#th}} {ch} from the hook, first space made (the skipped {ch} count as the first {abbr}, {ch} {w} and {w} skipped {ch}).}}",
  filetStitches:
    "Block (blk) = {dc} in each of the next {w1} sts; over a space, {w} {dc} in the {ch}-{w} sp and {dc} in the next {dc}. Space (sp) = {ch} {w}, {skip} the next {w} sts (or the {ch}-{w} sp), {dc} in the next {dc}.",
  filetRowStart:
    "From Row 2, a row that starts with a block begins {ch} 3, turn (counts as the first {dc}), then work the first block ({w1} {dc}, as above). A row that starts with a space begins {ch} {w3}, turn (counts as {dc} + {ch} {w}), {skip} the next {w} sts (or the {ch}-{w} sp), {dc} in the next {dc}. Every row ends with the last {dc} in the 3rd {ch} of the turning chain (on Row 2, of the {ch} skipped at the start of Row 1).",
  // Plain summary
  plainChartStartsRows: "Start at the {v} {h} corner of the chart.",
  plainRowsGo:
    "{hasSecond, select, yes {Row 1 reads {first} and Row 2 reads {second}; the rows keep alternating.} other {Every row reads {first}.}}",
  plainWorkingTowards: "Work from the {from} of the chart towards the {to}.",
  plainChartStartsC2C: "Start with one tile in the {corner} corner of the chart.",
  plainC2CRows:
    "Row 2 starts at the {two} edge{hasThree, select, yes { and Row 3 at the {three} edge} other {}}; each row starts where the one before it ended.",
  plainC2CWorking: "The rows are diagonals that cross the chart from the {from} corner to the {to} corner.",
  plainC2CShaping:
    "{square, select, yes {Each row is one tile longer until you reach the corner, then one tile shorter to the end.} other {Each row is one tile longer until the first corner, stays the same length (increase on one edge, decrease on the other) until the second corner, then gets one tile shorter to the end.}}",
  // Knitting
  knitRunCountFirst: "{st}{n} {label}",
  knitRunCompact: "{st}{n}{label}",
  knitCastOn:
    "{round, select, yes {Cast on {n, plural, one {# stitch} other {# stitches}} and join to work in the round, being careful not to twist.} other {Cast on {n, plural, one {# stitch} other {# stitches}}.}}",
  knitCellMeans:
    "Each chart square is {cs, plural, one {# stitch} other {# stitches}} wide and {cr, plural, one {# {round, select, yes {round} other {row}}} other {# {round, select, yes {rounds} other {rows}}}} tall.",
  plainKnitFlatDirections:
    "Odd rows are right-side rows, read from right to left; even rows are wrong-side rows, read from left to right.",
  plainKnitFlatStitches:
    "Knit the right-side rows and purl the wrong-side rows; each square shows the stitch as it looks from the right side.",
  plainKnitRound: "Every round is knitted with the right side facing and read from right to left.",
  intarsiaColorChanges: "{n, plural, one {# color change} other {# color changes}}",
  warnIntarsiaInTheRound:
    "Intarsia worked in the round needs a way to bring each separate yarn back to where it is next used. These rows give the colors of each round, not that method.",
  // Beads and weaving
  beadWarp:
    "Warp the loom with {warpThreads} threads — one more than the {beadsPerRow, plural, one {# bead} other {# beads}} in a row, so every bead sits between two warps.",
  beadTotal: "Beads needed: {total} in total{hasBlanks, select, yes { (blank squares are not beaded).} other {.}}",
  beadSquareStitchNote:
    "Square stitch has no warp: each bead is stitched to the one beside it and to the bead below it in the row before.",
  plainBeadLoomRows:
    "String each row in the same direction, lay it under the warp, push the beads up between the warp threads and pass back through them above the warp.",
  plainBeadSquareRows:
    "The rows go back and forth: at the end of each row, turn and work the next row in the other direction.",
  plainPeyoteRows:
    "One chart row holds TWO worked rows: the beads of a worked row all sit at the same height and fill every other column, so each chart row gives one row of its {first, select, odd {odd} other {even}} columns and then one of its {first, select, odd {even} other {odd}} ones. That is why peyote row numbers march diagonally down the chart — two numbers to each chart row, not one.",
  peyoteStartString:
    "Rows 1 and 2 are strung together: pick up all {beads, plural, one {# bead} other {# beads}} of the first chart row, straight across. They settle into two rows as soon as Row 3 is worked.",
  peyoteStartLine: "String for Rows 1 and 2 ({direction}): {runs}",
  peyoteEveryOtherSpace:
    "From Row 3 on, each row places its beads into every OTHER space along the row below, and the work turns at the end of each row. Each line below lists only the beads that row adds, in the order they are picked up.",
  peyoteCountNote:
    "{count, select, even {Even-count peyote: every row after the first string adds {longRow, plural, one {# bead} other {# beads}}, and the turn at the end of a row is the ordinary one.} other {Odd-count peyote: the rows alternate between {longRow} and {shortRow} beads, and one edge has no bead to turn on — that edge needs the odd-count turnaround (the figure-eight through the beads already in place) every other row. The chart is the same either way; the turn is not.}}",
  plainBrickRows:
    "One chart row is one worked row, read straight across. Each bead hangs from the thread bridge between two beads of the row below, which is why alternate rows sit half a bead across from each other.",
  brickFoundation:
    "Row 1 has no row below it to hang from: work it as a bead ladder (or onto a foundation row) of {beads, plural, one {# bead} other {# beads}}.",
  brickStraightEdge:
    "The chart is a rectangle, so every row holds the same number of beads. A row of N beads only offers N − 1 bridges to the row above, so one bead of every row after the first is worked into the edge thread instead of a bridge — each row says which end. Leave those out and the piece narrows to a triangle.",
  brickEdgeBeadAt: "edge bead at the {edge}",
  weavingWarp:
    "Warp {ends, plural, one {# end} other {# ends}}{hasEpi, select, yes { at about {epi, plural, one {# end} other {# ends}} per inch} other {}}; the chart is {picks, plural, one {# pick} other {# picks}} tall.",
  plainWeavingPicks:
    "Each line is one pick: one pass of the weft across the warp. The shuttle turns at the end of every pick, so picks read alternately in each direction.",
  weavingCellMeans:
    "Each chart square is {cellEnds, plural, one {# warp end} other {# warp ends}} wide and {cellPicks, plural, one {# pick} other {# picks}} tall.",
  beadCellMeans:
    "Each chart square is {cellBeads, plural, one {# bead} other {# beads}} wide and {cellRows, plural, one {# row} other {# rows}} tall.",
  // Tunisian and granny squares
  tunisianFoundation:
    "Foundation: {ch} {chains} — one {ch} per stitch, and no turning {ch}. The first forward pass picks up a loop in each {ch} from the 2nd {ch} from the hook, through the back bump; the loop already on the hook is stitch 1, so the row is {stitches, plural, one {# stitch} other {# stitches}}.",
  tunisianPasses:
    "Each row below is ONE row of fabric worked in two passes. Forward pass: pick up one loop per stitch in the colours the row gives, keeping every loop on the hook — {stitches, plural, one {# loop} other {# loops}} at the end of it. Return pass: {yo}, pull through 1, then {yo} and pull through 2 all the way back, working each loop off in the colour it was picked up in. One loop stays on the hook and is stitch 1 of the next row. ({tss} = Tunisian simple stitch, worked under the front vertical bar.)",
  tunisianEdges:
    "Every forward pass: skip the first vertical bar (the loop on the hook is stitch 1), {tss} in the next {plain, plural, one {# bar} other {# bars}}, then work the last stitch under BOTH strands of the edge. Those two edge stitches sit close together — count them, because missing one loses a stitch off the row.",
  tunisianNoTurn:
    "Tunisian is never turned: the right side faces you the whole way. Every forward pass runs {forward} and every return pass {back}.",
  tunisianColorChange:
    "To start a row in a new colour cleanly, change during the LAST two loops of the previous return pass: {yo} with the new colour and pull it through those two. Changing at the start of a return pass instead leaves the return chain in a different colour from the bars it crosses, which is a woven, tweedy look rather than a clean one.",
  tunisianBindOff:
    "Finish with a bind-off row: a forward pass with no return pass — insert the hook as for {tss}, {yo} and pull through the bar and the loop on the hook at once (a {slSt}), across; the last stitch goes under both outer vertical bars.",
  tunisianReturn: "Return pass, {direction}: {runs}",
  tunisianCellMeans: "Each chart square is {cs} {tss} wide and {cr, plural, one {# row} other {# rows}} tall.",
  plainTunisianRows:
    "Each line is one row of fabric: a forward pass that picks up the loops in the colors given, then a return pass that works them off.",
  grannyMakeSquares:
    "Lay the chart out {perRow, plural, one {# square} other {# squares}} across and {perColumn} down, and make {total} granny {total, plural, one {square} other {squares}} to fill it.",
  grannyBlanks:
    "{blanks} {blanks, plural, one {square is} other {squares are}} blank: no square goes there, which leaves a hole — colour them in, or plan the gap on purpose.",
  grannyCountsAreTheList:
    "The per-colour counts above are the shopping list: that is how many squares to make in each colour.",
  grannyJoin:
    "Join the squares however you like — join-as-you-go, whipstitch, slip stitch or a {sc} seam all work. Whichever you choose, keep the same stitch count on all four sides of every square or the rows will not line up.",
  plainGrannyRows:
    "Make every square first, then use the lines below as the placement map: each one is a row of the layout, in the order the squares are laid down and joined.",
  // Layout
  colorsHeading: "Colors",
  rowsHeading: "Rows",
  notesHeading: "Notes",
  abbreviationsHeading: "Abbreviations",
  yarnHeading: "Yarn",
  abbreviationLine: "{abbr} = {meaning}",
  foundationStitch: "foundation {name}",
  cornerNote:
    "Corner reached ({corners}).{hasDec, select, yes { From the next row, decrease along the {dec} {decCount, plural, one {edge} other {edges}}{hasInc, select, yes { and keep increasing along the {inc} {incCount, plural, one {edge} other {edges}}} other {}}.} other {{hasInc, select, yes { From the next row, keep increasing along the {inc} {incCount, plural, one {edge} other {edges}}.} other {}}}}",
  runCountFirst: "{n} {label}",
  runCountAfterX: "{label} x{n}",
  runBraced: "'{'{label}'}'x{n}",
  runCompact: "{n}{label}",
  qualifierList: " ({items})",
  totalSuffix: " ({text})",
  keyLine:
    "{same, select, yes {{name}} other {{label} — {name}}}{hasDetail, select, yes {, {detail}} other {}} ({count})",
  yarnKeyLine: "{hasLabel, select, yes {{label}: {fields}} other {{fields}}}",
  colorCode: "#{code}",
  colorNameCode: "{name} #{code}",
  colorFull: "{name} ({inside})",
  dedupeLabel: "{label} ({n})",
  rowListMore: " … (+{n} more)",
  // Warnings
  warnEmptyCells:
    '{cells} {cells, plural, one {cell has} other {cells have}} no color and {cells, plural, one {is} other {are}} shown as "blank". {advice} {rowCount, plural, one {Row} other {Rows}}: {rows}.',
  "emptyCellAdvice.c2c": "Every square of a C2C chart is a tile: give the blank squares a color before you start.",
  "emptyCellAdvice.rows":
    "Blank squares are still worked: give them a color, or mark them as No stitch where the piece has no stitches.",
  "emptyCellAdvice.beads": "Every place in a row holds a bead: give the blank squares a bead color.",
  "emptyCellAdvice.peyote": "Every place in a peyote row holds a bead: give the blank squares a bead color.",
  "emptyCellAdvice.brick": "Every place in a brick-stitch row holds a bead: give the blank squares a bead color.",
  "emptyCellAdvice.weaving": "Every pick crosses every warp end: give the blank squares a weft color.",
  "emptyCellAdvice.granny":
    "No square goes on a blank, which leaves a hole: color them in, or plan the gap on purpose.",
  "emptyCellAdvice.tunisian": "Every loop of a Tunisian row is worked: give the blank squares a color.",
  warnUnknownKey: 'A cell uses color #{key}, which is not in the palette. It is shown as "#{key}".',
  warnDuplicateLabel:
    'Two colors share the label "{label}"; the second one is shown as "{renamed}". Rename one in the palette.',
  warnTooManyCarried:
    "{count} {count, plural, one {row carries} other {rows carry}} more than {max} colors at once, which gets bulky in tapestry crochet. {count, plural, one {Row} other {Rows}}: {rows}.",
  warnNoColors: "This chart has no colored cells yet.",
  // Dye lots
  dyeLotNotNeeded: "{color}: not used in this chart.",
  dyeLotNoneOwned:
    "{color}: you need {needed, plural, one {# skein} other {# skeins}}. Buy {needed, plural, one {it} other {them all}} from one dye lot if you can.",
  dyeLotSingle:
    "{color}: lot {lot} covers it — you have {owned, plural, one {# skein} other {# skeins}} and need {needed}.",
  dyeLotUnknown:
    "{color}: you have {owned, plural, one {# skein} other {# skeins}} (need {needed}) but no lot numbers are recorded — check the labels match.",
  dyeLotHoldingFirst: "{skeins, plural, one {# skein} other {# skeins}} in lot {lot}",
  dyeLotHolding: "{skeins} in lot {lot}",
  dyeLotHoldingUnknown: "{n} with no lot number",
  dyeLotBuyMore:
    "{color}: you have {holdings} — buy {buy} more from lot {bestLot} if you can{enough, select, yes {, or plan the lot change where it won't show} other {}}.",
  // Pieces and shaping
  pieceMain: "Main piece",
  pieceNumbered: "Piece {n}",
  pieceLeft: "Left side",
  pieceMiddle: "Middle",
  pieceMiddleNumbered: "Middle {n}",
  pieceRight: "Right side",
  pieceJoined: "Joined piece",
  pieceRepeat: "{name} {n}",
  pieceHeading:
    "{tag} · {name} · {sameRow, select, yes {Row {from}} other {Rows {from}–{to}}} · {sameCount, select, yes {{last, plural, one {# st} other {# sts}}} other {{first} → {last, plural, one {# st} other {# sts}}}}",
  shapeStartDec: "Start: {slSt} across the first {n, plural, one {st} other {# sts}}, then {ch} {tch}.",
  shapeEndDec: "Leave the last {n, plural, one {st} other {# sts}} unworked.",
  shapeStartInc:
    "Start: {ch} {chains}, {st} in the {into, selectordinal, one {#st} two {#nd} few {#rd} other {#th}} {ch} from the hook and in each {ch} back to the row ({n, plural, one {# new st} other {# new sts}}).",
  shapeEndInc:
    "At the end of the row, work the last {n, plural, one {# st} other {# sts}} as f{st} beyond the end of the row below.",
  divideSummary: "The work divides into {pieces} pieces here. Work {name} first.",
  divideStop:
    "Turn, leaving the remaining {leave, plural, one {st} other {# sts}} unworked for {count, plural, one {the next piece} other {the next # pieces}} ({names}).",
  joinSummary: "Now work {name}.",
  joinSkip:
    "With the {side} facing, {hasSkip, select, yes {leave the next {skip, plural, one {st} other {# sts}} of Row {row} unworked and join {color} in the following st.} other {join {color} in the {fromStart, select, yes {first} other {next}} st of Row {row}.}}",
  mergeSummary: "This row joins {names} into one piece.",
  mergeStart: "With the {side} facing, join {color} in the first st of {piece}.",
  mergeAcross: "{lead, select, yes {work across {name}} other {continue across {name}}}",
  mergeBridge: "{n} foundation {st} over the gap",
  pieceFoundation:
    "Foundation: {ch} {chains}. Row {row} begins with {st} in the {into, selectordinal, one {#st} two {#nd} few {#rd} other {#th}} {ch} from the hook and has {stitches, plural, one {# st} other {# sts}}.",
  endFastenOff: "Fasten off.",
  endHold: "Fasten off; a later row joins this piece to the others.",
  gapChain: "{ch} {n}, {skip} the next {n, plural, one {st} other {# sts}}",
  overGapChain:
    "{hasAfter, select, yes {After the first {after, plural, one {# st} other {# sts}}, work} other {Begin by working}} {n, plural, one {# st} other {# sts}} into the {ch}-{n} space over the gap.",
  knitStartDec: "Start: bind off {n, plural, one {# st} other {# sts}}.",
  knitEndDec: "Leave the last {n, plural, one {st} other {# sts}} unworked.",
  knitStartInc: "Start: cast on {n, plural, one {# st} other {# sts}}.",
  knitEndInc: "Then cast on {n, plural, one {# st} other {# sts}} at the end of the row.",
  knitGapBindOff: "bind off {n, plural, one {# st} other {# sts}} for a gap",
  knitMergeBridge: "cast on {n, plural, one {# st} other {# sts}} over the gap",
  knitDivideStop:
    "Turn, leaving the remaining {leave, plural, one {st} other {# sts}} on a holder for {count, plural, one {the next piece} other {the next # pieces}} ({names}).",
  knitJoinSkip:
    "With the {side} facing, {hasSkip, select, yes {leave the next {skip, plural, one {st} other {# sts}} on the holder and join {color} to the following st.} other {join {color} to the next st on the holder.}}",
  knitMergeStart: "With the {side} facing, join {color} to the first st of {piece}.",
  knitOverGap:
    "{hasAfter, select, yes {After the first {after, plural, one {# st} other {# sts}}, cast} other {Begin by casting}} on {n, plural, one {# st} other {# sts}} over the gap.",
  knitPieceFoundation: "Cast on {stitches, plural, one {# stitch} other {# stitches}}.",
  knitEndBindOff: "Bind off.",
  knitEndHold: "Leave these stitches on a holder; a later row joins this piece to the others.",
};
