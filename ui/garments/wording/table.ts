// The English garment wording table. Drafting never writes English itself:
// engines return keys and values, and every word shown for a garment (names of
// garments, pieces, parts, colour sections and fields, validation messages,
// chart notes, construction labels, match labels, materials, the chart title
// and hook) is looked up here. Keys are "family.name"; a text may hold
// placeholders written as a name in braces ("{field}", "{max}").

/** One family of entries: every key starts with the family's name and a dot. */
export interface GarmentWordingFamily {
  readonly name: string;
  readonly texts: Readonly<Record<string, string>>;
}

/**
 * Validation and drafting messages, keyed by issue code. {field}, {field2} … are the labels of the issue's
 * fields; the other placeholders are the issue's values.
 */
const ISSUE_TEXTS: Readonly<Record<string, string>> = Object.freeze({
  "issue.inputOutOfRange":
    "These garment settings are outside the supported range. Check the measurements and options, then try again.",
  "issue.adjustOutOfRange":
    "Length adjustments must be between {min} and {max} inches. Choose a shorter adjustment, then try again.",
  "issue.unknownSize": "There is no size called {size}.",
  "issue.fitUnknown": "There is no fit called {fit}.",
  "issue.fitUnavailable": "The {fit} fit is coming soon. Classic fit is ready.",
  "issue.stitchUnknown": "There is no stitch called {stitch}.",
  "issue.stitchUnavailable": "The {stitch} version is coming soon. Single crochet (sc) is ready.",
  "issue.notANumber": "Enter a number for {field}.",
  "issue.notPositive": "{field} must be more than zero.",
  "issue.absurd": "{field} of {value} in looks wrong (over {max} in). Did you type centimeters?",
  "issue.biggerThanChest": "{field} can't be as big as the chest ({chest} in). Check {field} and {field2}.",
  "issue.gaugeInvalid": "Enter the stitches and the rows in 4 in. Both must be more than zero.",
  "issue.gaugeRange":
    "Use a gauge of {sLo} to {sHi} stitches and {rLo} to {rHi} rows per 4 in. Check your swatch counts before continuing.",
  "issue.chartTooLarge":
    "The {piece} chart would be too large. Each piece can have up to {max} stitches across and {max} rows. Check your gauge, measurements and length adjustments.",
  "issue.gaugeUnlikely":
    "{stitches} stitches and {rows} rows in 4 in is unusual (usual: {sLo} to {sHi} stitches, {rLo} to {rHi} rows). Check your swatch. The pattern is made to the numbers you gave.",
  "issue.unlikelyLow":
    "{field} of {value} in is smaller than usual for a {chest} in chest (usual: {lo} to {hi} in). Check this measurement before making the pattern.",
  "issue.unlikelyHigh":
    "{field} of {value} in is bigger than usual for a {chest} in chest (usual: {lo} to {hi} in). Check this measurement before making the pattern.",
  "issue.unlikelyAbsolute":
    "{field} of {value} in is outside the usual {lo} to {hi} in. Check this measurement before making the pattern.",
  "issue.sleeveRoomRequired":
    "The sleeve is {bicep} in around, but your upper arm needs a sleeve at least {minimum} in around for enough room to move. Increase the armhole depth or check your upper-arm measurement before making this pattern.",
  "issue.sleeveCuffRoomRequired":
    "The bottom of the sleeve comes out too narrow to gather into the cuff. Check the upper-arm measurement and the armhole depth.",
  "issue.sleeveTight":
    "The sleeve comes out tight for your upper arm. Check the upper-arm measurement and the armhole depth before making this pattern.",
  "issue.shoulderWiderThanChest": "The shoulders come out as wide as the chest. Check the {field} and the {field2}.",
  "issue.neckWiderThanShoulder": "The neck comes out as wide as the shoulders. Check the {field}.",
  "issue.armholeTooDeep": "The armhole is deeper than the jacket has room for. Check the {field}.",
  "issue.sleeveTooShort":
    "The sleeve comes out too short to reach from the armhole. Check the {field} and the {field2}.",
  "issue.armholeTooShallow": "The armhole is too shallow to draw a sleeve cap. Check the {field}.",
  "issue.rowsCollapse": "A row of the {piece} comes out with no stitches. Check the {field} and the {field2}.",
  "issue.noColor": "Pick a color for {section}.",
  "issue.pulloverGaugeLimit": "Enter a gauge of no more than 60 stitches and 60 rows in 4 in.",
  "issue.pulloverGridLimit":
    "A piece of this pullover would be too large to chart. Each piece can have up to 1000 stitches across and 1000 rows, and each band up to 998 rows. Check your gauge and length adjustment.",
  "issue.pulloverArmholeTooDeep":
    "The armhole is deeper than the body has room for. Check the {field} and the {field2}.",
  "issue.pulloverHeadPass":
    "The neck opening may be tight to pull over the head ({head} in). Stretch a rib swatch to check before making the pattern.",
  "issue.pulloverHipPass":
    "The hem rib may be tight to pull over hips of {hips} in. Stretch a rib swatch to check before making the pattern.",
  "issue.womensCupUnavailable": "Choose a {field} of A, B, C or D.",
  "issue.gaugeUnsupported":
    "Use a single-crochet gauge between 8–40 stitches and 8–48 rows per 4 in. Swatch the body and rib separately.",
  "issue.stripeOrderInvalid": "Choose a nonempty stripe order using MC, A and B.",
  "issue.kidsNewbornHeld": "The newborn pullover is coming soon. Choose size 3M or larger.",
  "issue.kidsGaugeLimit": "Enter a gauge of 8 to 32 stitches and 8 to 40 rows in 4 in.",
  "issue.kidsAdjustLimit":
    "{field} adjustments must be no more than 12 inches either way. Choose a smaller adjustment, then try again.",
  "issue.kidsHeadOpening":
    "The neck opening comes out too small to pass over the child's head. Check your gauge and the cross back and chest measurements.",
  "issue.kidsNeckGive":
    "The neck opening only passes over the head when the rib stretches. Check that your neckband swatch stretches comfortably before making the pattern.",
  "issue.kidsRowsCollapse":
    "These measurements and gauge leave a shoulder or pocket section with no stitches. Check the gauge, shoulders and armhole depth.",
  "issue.kidsShoulderSeam":
    "The envelope neck leaves too few stitches to sew at each shoulder. Check the cross back measurement and your gauge.",
  "issue.kidsFitUnavailable": "The {fit} fit is coming soon. The {readyFit} fit is ready.",
  "issue.cardiganGaugeLimit": "Enter a gauge of 8 to 24 stitches and 8 to 30 rows in 4 in.",
  "issue.cardiganBodyLimit":
    "The body comes out too short for the armhole and the V-neck. Check the {field} and the {field2}.",
  "issue.cardiganPocketLimit":
    "The patch pocket does not fit on the front below the armhole. Check the {field} and the {field2}, or leave the pockets out.",
  "issue.cardiganArmLimit":
    "The sleeve is {bicep} in around, too tight for your upper arm. Check the upper-arm measurement and the armhole depth before making this pattern.",
  "issue.cardiganGridLimit":
    "A piece of this cardigan would be too large to chart. Each piece can have up to 1000 stitches across and 1000 rows. Check your gauge, measurements and length adjustments.",
  "issue.hatSize": "This hat is not made in that size. Choose one of the listed sizes.",
  "issue.hatFit": "This fit is not available for this hat in this size. Choose another fit or size.",
  "issue.hatStitch": "Hats are made in single crochet (sc) only.",
  "issue.hatCrown": "Choose a flat or a domed crown.",
  "issue.hatBrim": "Only the beanie has a choice of brim: choose ribbed or folded.",
  "issue.hatHead": "Enter a head circumference between 8 and 30 in.",
  "issue.hatHeadRange":
    "This head circumference is outside the usual 9 to 26 in. Check the measurement before making the pattern.",
  "issue.hatBand":
    "This head circumference is more than 1 in outside the range of this size. Check the measurement, or choose another size.",
  "issue.hatGauge": "Enter a gauge of 8 to 40 stitches and 8 to 48 rounds in 4 in.",
  "issue.hatGeometry":
    "This gauge and head circumference do not give a hat that can be charted. Check your gauge and the head circumference.",
  "issue.hatStretch":
    "The hat comes out much smaller than the head and must stretch more than usual to fit. Choose a roomier fit or check your gauge.",
  "issue.scarfFringe": "The fringe lengths for this size are {options} in. Choose one of them.",
  "issue.scarfGrid":
    "The chart needs at least 13 stitches and 45 rows, and at most 1000 of each. Check the width, the length and your gauge.",
  "issue.scarfHeight":
    "This length is unusual for the wearer's height. Check the length and the height before making the pattern.",
  "issue.scarfChildLength": "A child's scarf longer than 44 in can catch and pull. Choose a shorter length.",
  "issue.scarfUnderFour": "Scarves are not recommended for children under 4. Check the age before making the pattern.",
  "issue.scarfHead":
    "Folded flat, the loop is {clearance} in across, less than the {head} in head it must pass over. Make the loop longer.",
  "issue.scarfProportion": "The length must be more than twice the width. Check the width and the length.",
  "issue.ponchoGaugeLimit": "Enter a double crochet gauge of 8 to 24 stitches and 4 to 16 rows in 4 in.",
  "issue.ponchoLengthLimit": "Enter a length adjustment of no more than 20 in either way.",
  "issue.ponchoBandInvalid": "The neck band option must be either on or off.",
  "issue.ponchoArmLength": "The neck to wrist length must be longer than half the cross back. Check both measurements.",
  "issue.ponchoNeckLimits":
    "The neck opening does not fit this poncho: it comes out too small for the head or too wide for the shoulders. Check the head circumference and the cross back.",
  "issue.ponchoEdgingGauge":
    "The neck edging does not fit the neck opening. Check your gauge and the head circumference.",
  "issue.ponchoCircleGauge":
    "This gauge does not give even increases of 12 stitches a round. Check your gauge against your swatch.",
  "issue.ponchoGridLimit":
    "A piece of this poncho would be too large to chart, or too short to work. Each piece can have up to 1000 stitches across and 1000 rows. Check your gauge, measurements and length adjustment.",
  "issue.ponchoShoulderSlip":
    "The neck opening is wide for the shoulders, so the poncho may slip off them. Check the cross back measurement.",
  "issue.ponchoHeavy":
    "This poncho covers about {area} sq in, so it will be heavy. Consider a lighter yarn or a shorter length.",
  "issue.pantsKidsCord": "Children's pants have no drawstring. Turn the drawstring off.",
  "issue.pantsGaugeLimit": "Enter a gauge of 8 to 32 stitches and 8 to 40 rows in 4 in.",
  "issue.pantsGridLimit":
    "A piece would be too large to chart, or a row would have no stitches. Each piece can have up to 1000 stitches across and 1000 rows. Check your gauge and measurements.",
  "issue.pantsGeometry":
    "These measurements do not give a leg that can be drafted. Check the {field}, {field2}, {field3} and {field4}.",
  "issue.pantsRatio":
    "{field} is unusual for this {other} (usual: {lo} to {hi} times the {other}). Check both measurements before making the pattern.",
  "issue.pantsEyeletGauge":
    "The casing is too short for drawstring eyelets at this gauge. Check your row gauge, or leave the drawstring out.",
  "issue.kidsNeckCord": "Children’s garments must have no neck cords or drawstrings.",
  "issue.sleeveFacesTooNarrow": "The sleeve needs at least two chart columns for distinct faces.",
  "issue.collarRequired": "This construction requires a drafted collar.",
  "issue.backNeckBandInvalid": "Enter a positive back neck band height for a garment with a drafted back neckline.",
  "issue.backNeckBandLimits": "The back neck band must fit the neckline and chart limits.",
  "issue.kidsPocketInvalid":
    "The pocket must fit below the armhole and inside the front, with room for its welt and pouch. Check its dimensions and placement.",
  "issue.kidsClosureInvalid":
    "Enter at least two ordered snap positions inside the finished front band, or a whole snap count and positive top and bottom insets.",
  "issue.skirtStyle": "Choose an A-line, tiered or pencil skirt.",
  "issue.skirtLength":
    "Choose a mini, knee, midi or maxi length, with a length adjustment of no more than 12 in either way.",
  "issue.skirtGauge": "Enter a gauge of 8 to 40 stitches and 8 to 40 rows in 4 in.",
  "issue.skirtGrid":
    "A piece of this skirt would be too large to chart. Each piece can have up to 1000 stitches across and 1000 rows. Check your gauge, measurements and length.",
  "issue.skirtGeometry":
    "These measurements leave too little room to shape the skirt. Check the {field}, the {field2} and the {field3}.",
  "issue.skirtRatio":
    "The hip measurement is unusual for this waist. Check both measurements before making the pattern.",
  "issue.dressCup": "Choose a sewing cup of A, B, C or D. The girls' dress has no cup choice.",
  "issue.dressProportion":
    "These measurements do not fit together as a dress. Check the {field}, {field2}, {field3}, {field4} and {field5}.",
  "issue.dressApex":
    "The bust point to bust point distance does not fit this bodice. Check that measurement, the bust and your gauge.",
  "issue.dressGrid":
    "A piece of this dress would be too large to chart, or a row would have no stitches. Check the {field}, {field2} and {field3}.",
  "issue.overallsCord": "Overalls have no drawstring or cords. Turn the drawstring off.",
  "issue.overallsMeasurement":
    "Enter a number above zero for {field}: up to 80 in for the waist and hip, up to 45 in for the rise and inseam.",
  "issue.overallsGeometry":
    "These measurements do not fit together as overalls. Check the waist, hip, rise and inseam.",
  "issue.overallsEntry": "The side opening is too small to step into. Check the hip and rise measurements.",
  "issue.hoodInvalid": "The hood option must be either on or off.",
  "issue.hoodMeasurementLimit": "{field} must be between {lo} and {hi} in.",
  "issue.hoodJoinLimit":
    "The hood does not fit the neckline, or would be too large to chart. Check the head circumference and the crown to back neckline measurement.",
  "issue.cardiganWaistLimit":
    "The waist shaping has no room between the hem and the underarm. Check the back waist length and the armhole depth.",
  "issue.hoodieGauge": "Enter a gauge of 8 to 30 stitches and 8 to 30 rows in 4 in.",
  "issue.hoodieHead": "Enter a head circumference between 20 and 26 in.",
  "issue.hoodieFace": "Enter a neckline to nose bridge height of 4 to 12 in and an eye gap height of 1 to 3 in.",
  "issue.hoodieGeometry":
    "These measurements do not give a hoodie that can be drafted. Check the {field}, {field2}, {field3} and {field4}.",
  "issue.hoodieGrid":
    "A piece of this hoodie would be too large to chart, or the zip would be longer than 70 in. Check your gauge, measurements and length adjustments.",
  "issue.hoodieLetters": "Use A–Z and 0–9, with spaces. Shorten the text until its charted patches fit the named area.",
  "issue.hoodieHeadEstimate":
    "The hood is drafted for a head of 21 to 24 in. Check the head circumference before making the pattern.",
  "issue.hoodieHeadMeasurement":
    "The head, neckline, nose bridge and eye gap measurements must all be more than zero. Check them, then try again.",
  "issue.hoodieHeadGauge": "The hood needs a gauge with more than zero stitches and rows. Check your gauge.",
  "issue.hoodieHeadNeckline":
    "The hood and mask necklines do not fit each other. Check the neck measurements and your gauge.",
  "issue.hoodieHeadEyeGap":
    "The mask and eye gap come out taller than the hood. Check the neckline to nose bridge and eye gap heights.",
  "issue.hoodieHeadGrid":
    "A hood piece would be too large to chart. Each piece can have up to 1000 stitches across and 1000 rows. Check your gauge and the head circumference.",
  "issue.hoodieLetteringGauge":
    "Letters can be charted at a gauge of 8 to 60 stitches and rows in 4 in. Check your gauge.",
  "issue.hoodieLetteringArea": "A lettering area must be more than 0 and no more than 40 in wide and high.",
  "issue.hoodieLetteringCharacters": "Use only the letters A–Z, the digits 0–9 and spaces.",
  "issue.hoodieLetteringOverflow":
    "This text does not fit its lettering area. Use at most 32 characters, and shorten the text until the letters fit.",
  "issue.cellSectionsInvalid":
    "The piece colourwork does not match its chart or palette. Redraft the lettering before continuing.",
});

/**
 * Notes printed on piece charts, keyed by note name; the piece's values ({cols}, {rows}, {edge}, {qty} …) fill
 * their placeholders.
 */
const NOTE_TEXTS: Readonly<Record<string, string>> = Object.freeze({
  "note.terms": "US terms (in UK terms, sc is dc).",
  "note.chTurn":
    "Turn your work at the end of every row. Every row then starts with ch 1, which does not count as a stitch, so the first sc goes in the first stitch.",
  "note.rowSides": "Row 1 is at the bottom. Odd rows are the right side (RS); even rows are the wrong side (WS).",
  "note.shaping":
    "2 sc in one st = increase. sc2tog = decrease. Sl st across the first sts, or leave the last sts unworked = decrease several sts at once at the start or end of a row (a step).",
  "note.counts": "The number in brackets is the stitch count of that row. Check it as you go.",
  "note.makeQty": "Make {qty}.",
  "note.neckSplit": "At the back neck the last rows divide into two shoulders, worked one after the other.",
  "note.slit":
    "Pocket opening, rows {slitFirst} to {slitLast}: work the front in two sections, one after the other, then join them on the next row with nothing added or skipped.",
  "note.mirror": "The mirror image of the left front: the shaping is on the other side.",
  "note.sleeveGather": "The bottom edge is gathered into the cuff.",
  "note.ribSideways":
    "Worked sideways: each row runs across the band's {cols} stitches, and the {rows} rows build up its length.",
  "note.backLoop": "Work every stitch in the back loop only (BLO).",
  "note.stripes":
    "The stripes run along the band, so each color stays in the same stitches on every row. Carry the colors you are not using inside the stitches, or use small bobbins, and do not pull them tight.",
  "note.joinOn":
    "Sew or crochet the long side of this band to the garment edge, which has {edge} stitches. The band is a little shorter than the edge, so ease it on evenly, pinning at the quarter points first.",
  "note.joinOnGather":
    "Sew or crochet the long side of this band to the garment edge, which has {edge} stitches. The band is noticeably shorter than the edge (about {pct}%), so gather the edge evenly onto it, pinning at the quarter points first.",
  "note.ring": "Seam the ends together to make a ring.",
  "note.folded":
    "Work one long strip: {cols} sts across (about {across} in) and {rows} rows deep (about {depth} in). Fold it in half lengthwise, wrong sides together, to a band about {foldedDepth} in deep, and sew the fold to the front edge.",
  "note.snaps":
    "Mark the snaps before you fold, measuring from the end of the strip that will sit at the bottom of the jacket (the bottom of the waistband): {positions} (to verify on the sample).",
  "note.welt": "Sewn along the slanted pocket opening.",
  "note.pouch": "Sewn to the wrong side of the front, around the pocket opening.",
  "note.pulloverNeckSplit":
    "At the neck the last rows divide into two shoulders: work one shoulder to the top, then join the yarn and work the other.",
  "note.pulloverDraft":
    "Drop-shoulder crew neck pullover. Work the back, front and sleeves from the bottom up; the hem ribs, cuffs and neckband are worked sideways and sewn on. Block every piece to the finished measurements before seaming.",
  "note.womensDraft":
    "Women's varsity jacket with a snap front, slanted welt pockets and striped rib bands. Block every piece to the finished measurements before sewing. For cups C and D the fronts have bust short rows.",
  "note.bustShortRows":
    "Bust short rows: row {bustRow} holds {shortRows} short rows (see {bustList}). Work {bustLead} sts, work the short rows as charted, then finish the row; it still has {rowTotal} sts.",
  "note.kidsGauge":
    "Check your gauge on a blocked swatch before you start: the pieces are small, so a small difference in gauge changes the fit.",
  "note.kidsSafety":
    "For safety this garment has no cords or drawstrings. Sew every fastening on firmly and check it often; do not add cords, ties or loose trims.",
  "note.kidsNeckSwatch":
    "Stretch your rib swatch before you start: the neck opening must pass over the child's head without strain.",
  "note.kidsEnvelope":
    "Envelope neck: the front and back shoulders overlap instead of being sewn all the way, so the opening stretches over the head. Sew only the outer part of each shoulder and leave the overlap free.",
  "note.kidsOpenTrim": "Work this trim along its neck edge only; its ends stay open at the shoulder overlaps.",
  "note.kidsSnaps":
    "Use snaps made for children's clothing, set them as their maker directs, and check them often. Do not use fastenings a child could pull off.",
  "note.capMatch":
    "Match the single notch of the cap to the front armhole and the double notch to the back armhole before seaming.",
  "note.cardiganDraft":
    "V-neck cardigan with one continuous front and neck band. Work the back, fronts and sleeves from the bottom up, sew the shoulder and side seams, then work the band round the fronts and neck.",
  "note.cardiganLeft":
    "This is the left front as worn. The V-neck shaping runs along the front edge, where the band is picked up later.",
  "note.cardiganRight":
    "This is the right front as worn, the mirror image of the left front. The V-neck shaping runs along the front edge, where the band is picked up later.",
  "note.cardiganBand":
    "Pick up the band from the wearer's left hem, up the front, round the back neck and down to the right hem. Work 6 rows: make the buttonholes over rows 3 and 4 at the marked stitches, decrease 2 sts at the shoulders on rows 2, 4 and 6 and increase 2 sts at the V on rows 3 and 5.",
  "note.cardiganPocket":
    "Work the pocket in plain sc, then its top rows in the back loop only (BLO) for the pocket band. Sew it onto the front at the marked place.",
  "note.cardigan5XYarn":
    "Size 5X: buy one extra skein beyond the high yarn estimate. The yarn amounts for this size are extrapolated, so let your blocked swatch decide.",
  "note.hatSwatch":
    "Work a swatch in rounds and block it before you start: the hat is drafted to your head measurement, so the gauge decides the fit.",
  "note.hatYarn":
    "The yarn estimate is a range: small pieces vary most with your tension. Buy the high end or the published minimum for this size, whichever is larger.",
  "note.hatRounds":
    "Start with a magic ring and work from the crown down in continuous spiral rounds, without joining or turning. Mark the first stitch of each round and move the marker up as you go.",
  "note.hatBrim":
    "Work the brim sideways in the back loop only (BLO), {cols} sts a row. Join it to the last round of the hat as you go: at the end of every second row, slip stitch into the next body stitches (join advances: {schedule}), so that its {rows} rows go round all {edge} body stitches.",
  "note.hatFold": "The brim is worked twice as deep as it shows: fold it in half to the outside along the fold line.",
  "note.hatFlaps":
    "Work one flap onto body stitches {first} to {last} and the other onto stitches {mirrorFirst} to {mirrorLast}, counted from the center-back marker. Work each flap in rows, decreasing as charted, to its tip.",
  "note.hatEdge":
    "Work one round of sc round the whole lower edge, {total} sts: along the body, then {side} sts along each side of both flaps and 3 sts round each tip.",
  "note.scarfPlain":
    "Worked end to end in plain sc through both loops. The stitch count is odd, so there is a center column for lettering and fringe.",
  "note.scarfZones":
    "The chart marks the border rows at each end and the zones for optional lettering between them. Lettering at the far end is charted upside down, so it reads the right way up when the scarf hangs.",
  "note.scarfLoop": "Seam the last row to the first row, without twisting the strip, to close the loop.",
  "note.scarfSample":
    "Work a swatch of at least 4 in square and block it before you start, so that the width and length come out as planned.",
  "note.scarfSafety": "Take scarves off children before they use play equipment, and never let a child sleep in one.",
  "note.ponchoDraft":
    "Poncho in double crochet (dc). Block your swatch first: the length of the poncho depends on the row gauge.",
  "note.ponchoDcFlat":
    "Worked flat in dc from the hem up. Start with the foundation chain, turn at the end of every row with ch 3 (counts as the first dc), and leave the neck notch unworked at the top as charted.",
  "note.ponchoDcRound":
    "Worked in joined rounds of dc from the neck out to the hem. Join the foundation chain into a ring without twisting it, start each round with ch 3 (counts as the first dc), close it with a sl st, and on increase rounds add 12 sts, 3 between each pair of markers.",
  "note.ponchoEdging":
    "Work one round of sc round the neck opening, spacing the stitches evenly, and join with a sl st.",
  "note.ponchoBand":
    "Work the neck band sideways in sc through the back loop only (BLO), joining it to the foundation ring every second row as you go. Sew the last row to the first row.",
  "note.pantsGauge":
    "Block your swatch and match both the stitch and the row gauge: the length of the legs depends on the rows.",
  "note.pantsBackRise":
    "The back is taller than the front at the center back seam: the extra rows at the top shape the back rise, as charted.",
  "note.pantsCasing":
    "Work the casing in rounds, fold it in half to the inside along the fold round and sew it down over the elastic, leaving a gap to thread the elastic through.",
  "note.pantsCuff": "Join the cuff to the lower edge of the leg as you go; its ends meet at the side seam.",
  "note.pantsCord":
    "Work the drawstring as one foundation row, thread it through the eyelets in the casing and knot the ends.",
  "note.womensMirror":
    "Work this front exactly like the left front, row for row. Turn it over side to side, keeping the top at the top, when you assemble. The other face becomes the right side and the shaping lands on the opposite side.",
  "note.sleeveFaces":
    "This is one complete sleeve. The double-notch half faces the back of the arm; the single-notch half faces the front. Keep both halves in one continuous worked row and match the cap notches before seaming.",
  "note.collarLining":
    "Place the lining against the wrong side of the outer collar. Match the centre back, shoulder marks and ends, then sew around the edges without stretching either layer. The lining remains plain; the outside colourwork stays on the outer collar.",
  "note.backNeckBand":
    "Match the band centre to the centre back neckline and its ends to the high shoulder points. Sew it along the back neckline on the body side of the collar seam, keeping the body colourwork below it.",
  "note.bandSideways":
    "Worked sideways in plain single crochet: each row runs across the band's {cols} stitches, and its {rows} rows build up its length.",
  "note.kidsHardwareGeometry":
    "The snap positions follow the snap size, clearance and spacing you gave. Check them against your snaps before you set them.",
  "note.skirtGauge":
    "Block your swatch and match the gauge before you start: the skirt fits by its waist and hip stitch counts.",
  "note.skirtGather":
    "Gather the top edge of this tier evenly onto the lower edge of the piece above it, following the gather schedule.",
  "note.skirtBand":
    "Sew the waistband to the top of the skirt, easing the skirt onto it evenly. Leave it open at the center back for the zip.",
  "note.dressGauge":
    "Block your swatch and match both the stitch and the row gauge before you start: the bodice fits closely.",
  "note.dressBodice":
    "Work the bodice from the waist up. At the armholes and neck the rows divide: work each side as charted.",
  "note.dressSkirt":
    "Work the skirt from the hem up to the waist. Its last row has the same stitch count as the first row of the bodice, so the two join stitch for stitch.",
  "note.dressBand": "Pick up the stitches evenly round the opening and work the band in joined rounds of sc.",
  "note.overallsGauge":
    "Block your swatch and match both the stitch and the row gauge before you start, so that the rise and the inseam come out right.",
  "note.overallsBackRise":
    "The back panels are taller than the fronts at the center back: the extra rows at the top lift the back over the seat.",
  "note.overallsWaistband":
    "Sew the waistband to the top of the panels. The front waistband has an overlap at each end for the buttons.",
  "note.overallsStraps":
    "Work the strap from the bottom up. Sew one end to the top of the back bib and fasten the other to the front bib with a button.",
  "note.overallsCuff":
    "Join the cuff to the lower edge of the leg, then fold it up along the fold line to the outside.",
  "note.overallsLoops": "Work one row for each loop, fold it into a loop and sew it on at a marked button place.",
  "note.cardiganWomensDraft":
    "Women's cardigan with waist shaping and one continuous front and neck band. Work the back, fronts and sleeves from the bottom up, sew the shoulder and side seams, then work the band round the fronts and neck.",
  "note.hoodDraft":
    "Hooded version: the V-neck is shallow and the sleeves are longer. Sew the two hood panels together along the back and crown, sew the hood to the neck edge, then work the rim rib round the face opening.",
  "note.hoodPanel":
    "Work this hood panel from the neck edge up; its shaped edge is the back and crown seam. The other panel is its mirror image.",
  "note.hoodRim": "Work the rim sideways in the back loop only (BLO) and sew it round the face opening of the hood.",
  "note.hoodieDraft":
    "Zip-up raglan hoodie with a face mask that zips up to the nose bridge. Work the body, sleeves and hood pieces, sew the raglan seams, then add the mask, hood, pockets, zip plackets and any letter patches.",
  "note.hoodieSafety":
    "The hood has no cords or drawstrings. Make sure the mask never covers the nose or mouth, and do not let young children wear the hood and mask.",
  "note.hoodieRights": "Add only names, logos and lettering that you have the right to use.",
  "note.hoodieHood":
    "Work this hood side from the neck edge up; its straight edge is the face edge. Sew the two sides together along the back and crown, then sew the hood to the neckline.",
  "note.hoodieMask":
    "The mask continues the jacket front above the neckline. Fold it down along the fold line, sew its lower edge to the front neck and set the zip along the center front edge.",
  "note.hoodieHoodBorder": "Sew the border along the front edge of the hood without stretching it. It has no cords.",
  "note.hoodiePocketEdge":
    "Work the edging along the slanted opening of the kangaroo pocket, then sew the pocket onto the front at the marked place.",
  "note.hoodieZip": "Sew this placket along the center front edge, then sew the zip to it.",
  "note.hoodieLettering": "Letter patch: work it as charted, then sew it onto the garment at the marked place.",
  "note.hoodieLetteringContour":
    "The outline color surrounds each letter by one stitch. Work it with the fill as charted, carrying the color you are not using inside the stitches.",
  "note.hoodieMaskSideways":
    "Worked sideways: each row runs up the height of the mask, and its {rows} rows build up its width round the face.",
});

/** Display names of the pieces, keyed by the piece's name key. */
const PIECE_TEXTS: Readonly<Record<string, string>> = Object.freeze({
  "piece.back": "Back",
  "piece.front_left": "Left front",
  "piece.front_right": "Right front",
  "piece.sleeve": "Sleeve",
  "piece.sleeve_left": "Left sleeve",
  "piece.sleeve_right": "Right sleeve",
  "piece.collar": "Collar",
  "piece.cuff": "Cuff",
  "piece.waistband": "Waistband",
  "piece.snap_band": "Snap band",
  "piece.pocket_welt": "Pocket welt",
  "piece.pocket_pouch": "Pocket pouch",
  "piece.front": "Front",
  "piece.hem_rib": "Hem rib",
  "piece.neckband": "Neckband",
  "piece.front_left_bust": "Left front: bust short rows",
  "piece.front_right_bust": "Right front: bust short rows",
  "piece.neck_trim_front": "Front neck trim",
  "piece.neck_trim_back": "Back neck trim",
  "piece.front_neck_band": "Front and neck band",
  "piece.patch_pocket": "Patch pocket (optional)",
  "piece.hat_body": "Hat body",
  "piece.hat_brim": "Brim",
  "piece.hat_earflap": "Earflap",
  "piece.hat_edging": "Edge round",
  "piece.scarf_body": "Scarf body",
  "piece.infinity_body": "Infinity panel",
  "piece.wrap_body": "Wrap body",
  "piece.front_panel": "Front panel",
  "piece.back_panel": "Back panel",
  "piece.neck_edging": "Neck edging",
  "piece.circle_body": "Circular body",
  "piece.neck_band": "Optional neck band",
  "piece.back_left": "Left back leg",
  "piece.back_right": "Right back leg",
  "piece.casing": "Waist casing",
  "piece.drawstring": "Optional drawstring",
  "piece.pants_front_right": "Right front leg",
  "piece.pants_front_left": "Left front leg",
  "piece.collar_lining": "Collar lining",
  "piece.back_neck_band": "Back neck band",
  "piece.skirt_front": "Front skirt panel",
  "piece.skirt_back": "Back skirt panel",
  "piece.skirt_tier2": "Middle tier panel",
  "piece.skirt_tier3": "Lower tier panel",
  "piece.skirt_waistband": "Skirt waistband",
  "piece.dress_front": "Front bodice",
  "piece.dress_back": "Back bodice",
  "piece.dress_skirt_front": "Front skirt",
  "piece.dress_skirt_back": "Back skirt",
  "piece.dress_neckband": "Dress neckline band",
  "piece.dress_armband": "Dress armhole band",
  "piece.dress_front_bust": "Front bodice bust passes",
  "piece.waistband_front": "Front waistband",
  "piece.waistband_back": "Back waistband",
  "piece.bib_front": "Front bib",
  "piece.bib_back": "Back bib",
  "piece.strap": "Shoulder strap",
  "piece.bib_pocket": "Bib patch pocket",
  "piece.hip_pocket_front": "Front hip patch pocket",
  "piece.hip_pocket_back": "Back hip patch pocket",
  "piece.button_loop": "Button loop",
  "piece.hood_left": "Left hood side",
  "piece.hood_right": "Right hood side",
  "piece.hood_rib": "Hood opening rib",
  "piece.cardigan_hood_left": "Hood, wearer’s left",
  "piece.cardigan_hood_right": "Hood, wearer’s right",
  "piece.mask_left": "Left jacket-front mask continuation",
  "piece.mask_right": "Right jacket-front mask continuation",
  "piece.hood_border": "Hood front border",
  "piece.kangaroo_left": "Left kangaroo pocket",
  "piece.kangaroo_right": "Right kangaroo pocket",
  "piece.pocket_edging": "Pocket opening edging",
  "piece.zip_placket": "Zip tape placket",
  "piece.hoodieLetter": "Letter appliqué patch",
});

/** Labels of the input fields, as issue messages name them. */
const FIELD_TEXTS: Readonly<Record<string, string>> = Object.freeze({
  "field.size": "Size",
  "field.fit": "Fit",
  "field.stitch": "Stitch",
  "field.gauge": "Gauge",
  "field.lengthAdjust": "Length",
  "field.chest": "Chest",
  "field.waist": "Waist",
  "field.hips": "Hips",
  "field.crossBack": "Cross back",
  "field.upperArm": "Upper arm",
  "field.armholeDepth": "Armhole depth",
  "field.neckToWrist": "Neck to wrist",
  "field.sleeveAdjust": "Sleeve length",
  "field.bust": "bust",
  "field.backWaistLength": "Back waist length",
  "field.apexSpacing": "bust point to bust point",
  "field.cup": "sewing cup",
  "field.sleeveToUnderarm": "Underarm to wrist",
  "field.headCircumference": "Head circumference",
  "field.width": "Width",
  "field.length": "Body length / loop circumference",
  "field.height": "Height",
  "field.head": "Head circumference",
  "field.age": "Age",
  "field.fringe": "Fringe length",
  "field.hip": "Hip circumference",
  "field.rise": "Standing rise",
  "field.inseam": "Inseam",
  "field.thigh": "Thigh circumference",
  "field.knee": "Knee circumference",
  "field.ankle": "Ankle circumference",
  "field.crotchFront": "Front crotch length",
  "field.crotchBack": "Back crotch length",
  "field.heel": "Heel-ankle circumference",
  "field.hipDepth": "Waist to fullest hip",
  "field.skirtLength": "Waist-to-hem length",
  "field.crownToNeck": "Crown to back neckline",
  "field.hood": "Hood",
  "field.maskHeight": "neckline to nose bridge",
  "field.eyeGap": "eye gap height",
  "field.letterChest": "chest letters",
  "field.letterHood": "hood letters",
  "field.letterSleeve": "sleeve letters",
});

/** Names of the colour sections. */
const SECTION_TEXTS: Readonly<Record<string, string>> = Object.freeze({
  "section.body": "Body",
  "section.sleeves": "Sleeves",
  "section.sleeves_right": "Right sleeve",
  "section.collar": "Collar",
  "section.cuffs": "Cuffs",
  "section.waistband": "Waistband",
  "section.stripeA": "Stripe 1",
  "section.stripeB": "Stripe 2",
  "section.pockets": "Patch pockets",
  "section.hem": "Hem",
  "section.neckband": "Neckband",
  "section.frontBand": "Front and neck band",
  "section.brim": "Brim",
  "section.earflaps": "Earflaps",
  "section.edging": "Edging",
  "section.lettering": "Lettering (optional)",
  "section.casing": "Waist casing",
  "section.drawstring": "Drawstring",
  "section.collar_lining": "Collar lining",
  "section.back_neck_band": "Back neck band",
  "section.sleeves_back": "Sleeve back",
  "section.sleeves_right_back": "Right sleeve back",
  "section.skirt": "Skirt",
  "section.armbands": "Armhole bands",
  "section.bib": "Bib",
  "section.straps": "Straps",
  "section.hood": "Hood",
  "section.hoodRim": "Hood opening rib",
  "section.mask": "Lower-mask collar",
  "section.placket": "Zip plackets",
  "section.letteringFill": "Letter fill",
  "section.letteringOutline": "Letter outline",
});

/** Display names of the garments, keyed by garment id. */
const GARMENT_TEXTS: Readonly<Record<string, string>> = Object.freeze({
  "garment.varsity-jacket-mens": "Varsity jacket",
  "garment.pullover-sweater-mens": "Pullover sweater",
  "garment.varsity-jacket-womens": "Women's varsity jacket",
  "garment.varsity-jacket-kids": "Children's & baby varsity jacket",
  "garment.pullover-sweater-kids": "Children's & baby pullover",
  "garment.pullover-sweater-kids-newborn": "Newborn pullover (coming soon)",
  "garment.cardigan-mens": "V-neck cardigan, adult",
  "garment.beanie-hat": "Beanie",
  "garment.slouchy-hat": "Slouchy beanie",
  "garment.earflap-hat": "Earflap hat",
  "garment.scarf": "Scarf",
  "garment.infinity": "Infinity scarf",
  "garment.wrap": "Wrap",
  "garment.poncho-two-rectangle-kids": "Two-rectangle poncho (child)",
  "garment.poncho-circular-kids": "Circular poncho (child)",
  "garment.poncho-two-rectangle-womens": "Two-rectangle poncho (women's)",
  "garment.poncho-circular-womens": "Circular poncho (women's)",
  "garment.poncho-two-rectangle-mens": "Two-rectangle poncho (men's)",
  "garment.poncho-circular-mens": "Circular poncho (men's)",
  "garment.lounge-pants-adult": "Lounge pants (adult)",
  "garment.lounge-pants-kids": "Lounge pants (children)",
  "garment.skirt-womens": "Skirt",
  "garment.skirt-girls": "Girls’ skirt",
  "garment.fit-flare-dress-womens": "Women's fit-and-flare dress",
  "garment.fit-flare-dress-girls": "Girls’ fit-and-flare dress",
  "garment.overalls-adult": "Overalls",
  "garment.overalls-kids": "Children’s overalls",
  "garment.cardigan-womens": "Cardigan, women’s",
  "garment.cardigan-mens-hood": "Hooded cardigan, men’s",
  "garment.zip-hood-hoodie": "Zip-Up Hood Hoodie",
});

/** Names of the separately worked parts of a piece, shown on its no-stitch mask. */
const PART_TEXTS: Readonly<Record<string, string>> = Object.freeze({
  "part.leftShoulder": "Left shoulder",
  "part.rightShoulder": "Right shoulder",
  "part.frontCenterSection": "Front-edge section",
  "part.frontSideSection": "Side-seam section",
  "part.frontAbovePocket": "Front above the pocket",
});

/** Construction labels of a piece drawn as worn. */
const CONSTRUCTION_TEXTS: Readonly<Record<string, string>> = Object.freeze({
  "construction.start": "Start here — {edge}.",
  "construction.end": "Finishing edge — {edge}.",
  "construction.rowSides":
    "Odd rows are the right side (RS); even rows are the wrong side (WS). Follow the marked starting edge.",
  "construction.ponchoBand":
    "Optional sideways BLO sc neck band. The chart bottom is the neck edge: row 1 works away from the neck and even rows return to it. Join to the foundation ring every second row without a turning chain; spread the join advances evenly. Close the last row to the first row.",
  "construction.fold": "Fold",
});

/** Where a band's match points meet the garment. */
const MATCH_TEXTS: Readonly<Record<string, string>> = Object.freeze({
  "match.hemEnds": "The two side seams",
  "match.hemCentre": "Center back (back half) / center front (front half)",
  "match.cuffSeam": "To the sleeve underarm seam",
  "match.cardiganHemEnds": "Front band seam lines; the continuous band covers the rib ends.",
});

/** The chart title and hook line. */
const META_TEXTS: Readonly<Record<string, string>> = Object.freeze({
  "meta.title": "{garment} ({size})",
  "meta.hook": "Size to match your gauge (swatch first)",
});

/** Notions in the materials list. */
const MATERIAL_TEXTS: Readonly<Record<string, string>> = Object.freeze({
  "material.snapPairs": "Snap pairs",
  "material.buttons": "5/8 in (16 mm) buttons",
});

/** Fit names (only the ponchos' open fit has one). */
const FIT_TEXTS: Readonly<Record<string, string>> = Object.freeze({
  "fit.open": "Open drape",
});

/** The twelve families of the table. */
export const GARMENT_WORDING_FAMILIES: readonly GarmentWordingFamily[] = Object.freeze([
  { name: "issue", texts: ISSUE_TEXTS },
  { name: "note", texts: NOTE_TEXTS },
  { name: "piece", texts: PIECE_TEXTS },
  { name: "field", texts: FIELD_TEXTS },
  { name: "section", texts: SECTION_TEXTS },
  { name: "garment", texts: GARMENT_TEXTS },
  { name: "part", texts: PART_TEXTS },
  { name: "construction", texts: CONSTRUCTION_TEXTS },
  { name: "match", texts: MATCH_TEXTS },
  { name: "meta", texts: META_TEXTS },
  { name: "material", texts: MATERIAL_TEXTS },
  { name: "fit", texts: FIT_TEXTS },
]);

/**
 * Every entry of every family in one frozen record without a prototype, so
 * that no key ("constructor", "__proto__") reaches an inherited member.
 */
export const GARMENT_WORDING_TABLE: Readonly<Record<string, string>> = Object.freeze(
  Object.assign(
    Object.create(null) as Record<string, string>,
    ...GARMENT_WORDING_FAMILIES.map((family) => family.texts),
  ),
);
