import { describe, expect, it } from "vitest";
import { englishGarmentWording, GARMENT_WORDING_FAMILIES, GARMENT_WORDING_TABLE, garmentWordingOver } from "./index";

const text = englishGarmentWording.text;

/** The names of a list written as words separated by blanks and line breaks. */
function words(list: string): string[] {
  return list.trim().split(/\s+/);
}

describe("the garment wording table", () => {
  it("holds 417 entries in twelve families of the stated sizes, each key under its family's name", () => {
    const sizes = Object.fromEntries(
      GARMENT_WORDING_FAMILIES.map((family) => [family.name, Object.keys(family.texts).length]),
    );
    expect(sizes).toEqual({
      issue: 125,
      note: 93,
      piece: 75,
      field: 43,
      section: 32,
      garment: 30,
      part: 5,
      construction: 5,
      match: 4,
      meta: 2,
      material: 2,
      fit: 1,
    });
    for (const family of GARMENT_WORDING_FAMILIES) {
      for (const key of Object.keys(family.texts)) expect(key.startsWith(`${family.name}.`), key).toBe(true);
    }
    // No key is in two families: the merged table keeps every entry.
    expect(Object.keys(GARMENT_WORDING_TABLE)).toHaveLength(417);
  });

  it("has an entry for every issue code and note name that drafting uses", () => {
    const issueCodes = words(`
      inputOutOfRange adjustOutOfRange unknownSize fitUnknown fitUnavailable stitchUnknown stitchUnavailable
      notANumber notPositive absurd biggerThanChest gaugeInvalid gaugeRange chartTooLarge gaugeUnlikely unlikelyLow
      unlikelyHigh unlikelyAbsolute sleeveRoomRequired sleeveCuffRoomRequired sleeveTight shoulderWiderThanChest
      neckWiderThanShoulder armholeTooDeep sleeveTooShort armholeTooShallow rowsCollapse noColor pulloverGaugeLimit
      pulloverGridLimit pulloverArmholeTooDeep pulloverHeadPass pulloverHipPass womensCupUnavailable
      gaugeUnsupported stripeOrderInvalid kidsNewbornHeld kidsGaugeLimit kidsAdjustLimit kidsHeadOpening
      kidsNeckGive kidsRowsCollapse kidsShoulderSeam kidsFitUnavailable cardiganGaugeLimit cardiganBodyLimit
      cardiganPocketLimit cardiganArmLimit cardiganGridLimit hatSize hatFit hatStitch hatCrown hatBrim hatHead
      hatHeadRange hatBand hatGauge hatGeometry hatStretch scarfFringe scarfGrid scarfHeight scarfChildLength
      scarfUnderFour scarfHead scarfProportion ponchoGaugeLimit ponchoLengthLimit ponchoBandInvalid ponchoArmLength
      ponchoNeckLimits ponchoEdgingGauge ponchoCircleGauge ponchoGridLimit ponchoShoulderSlip ponchoHeavy
      pantsKidsCord pantsGaugeLimit pantsGridLimit pantsGeometry pantsRatio pantsEyeletGauge kidsNeckCord
      sleeveFacesTooNarrow collarRequired backNeckBandInvalid backNeckBandLimits kidsPocketInvalid
      kidsClosureInvalid skirtStyle skirtLength skirtGauge skirtGrid skirtGeometry skirtRatio dressCup
      dressProportion dressApex dressGrid overallsCord overallsMeasurement overallsGeometry overallsEntry
      hoodInvalid hoodMeasurementLimit hoodJoinLimit cardiganWaistLimit hoodieGauge hoodieHead hoodieFace
      hoodieGeometry hoodieGrid hoodieLetters hoodieHeadEstimate hoodieHeadMeasurement hoodieHeadGauge
      hoodieHeadNeckline hoodieHeadEyeGap hoodieHeadGrid hoodieLetteringGauge hoodieLetteringArea
      hoodieLetteringCharacters hoodieLetteringOverflow cellSectionsInvalid
    `);
    const noteNames = words(`
      terms chTurn rowSides shaping counts makeQty neckSplit slit mirror sleeveGather ribSideways backLoop stripes
      joinOn joinOnGather ring folded snaps welt pouch pulloverNeckSplit pulloverDraft womensDraft bustShortRows
      kidsGauge kidsSafety kidsNeckSwatch kidsEnvelope kidsOpenTrim kidsSnaps capMatch cardiganDraft cardiganLeft
      cardiganRight cardiganBand cardiganPocket cardigan5XYarn hatSwatch hatYarn hatRounds hatBrim hatFold hatFlaps
      hatEdge scarfPlain scarfZones scarfLoop scarfSample scarfSafety ponchoDraft ponchoDcFlat ponchoDcRound
      ponchoEdging ponchoBand pantsGauge pantsBackRise pantsCasing pantsCuff pantsCord womensMirror sleeveFaces
      collarLining backNeckBand bandSideways kidsHardwareGeometry skirtGauge skirtGather skirtBand dressGauge
      dressBodice dressSkirt dressBand overallsGauge overallsBackRise overallsWaistband overallsStraps overallsCuff
      overallsLoops cardiganWomensDraft hoodDraft hoodPanel hoodRim hoodieDraft hoodieSafety hoodieRights hoodieHood
      hoodieMask hoodieHoodBorder hoodiePocketEdge hoodieZip hoodieLettering hoodieLetteringContour
      hoodieMaskSideways
    `);
    const families = Object.fromEntries(GARMENT_WORDING_FAMILIES.map((family) => [family.name, family.texts]));
    expect(Object.keys(families.issue).sort()).toEqual(issueCodes.map((code) => `issue.${code}`).sort());
    expect(Object.keys(families.note).sort()).toEqual(noteNames.map((name) => `note.${name}`).sort());
  });

  it("uses braces only for placeholders", () => {
    for (const [key, entry] of Object.entries(GARMENT_WORDING_TABLE)) {
      expect(entry.replace(/\{\w+\}/g, ""), key).not.toMatch(/[{}]/);
    }
  });

  it.each([
    [
      "issue.inputOutOfRange",
      "These garment settings are outside the supported range. Check the measurements and options, then try again.",
    ],
    [
      "issue.adjustOutOfRange",
      "Length adjustments must be between {min} and {max} inches. Choose a shorter adjustment, then try again.",
    ],
    ["issue.unknownSize", "There is no size called {size}."],
    ["issue.fitUnknown", "There is no fit called {fit}."],
    ["issue.fitUnavailable", "The {fit} fit is coming soon. Classic fit is ready."],
    ["issue.stitchUnknown", "There is no stitch called {stitch}."],
    ["issue.stitchUnavailable", "The {stitch} version is coming soon. Single crochet (sc) is ready."],
    ["issue.notANumber", "Enter a number for {field}."],
    ["issue.notPositive", "{field} must be more than zero."],
    ["issue.absurd", "{field} of {value} in looks wrong (over {max} in). Did you type centimeters?"],
    ["issue.biggerThanChest", "{field} can't be as big as the chest ({chest} in). Check {field} and {field2}."],
    ["issue.gaugeInvalid", "Enter the stitches and the rows in 4 in. Both must be more than zero."],
    [
      "issue.gaugeRange",
      "Use a gauge of {sLo} to {sHi} stitches and {rLo} to {rHi} rows per 4 in. Check your swatch counts before continuing.",
    ],
    [
      "issue.chartTooLarge",
      "The {piece} chart would be too large. Each piece can have up to {max} stitches across and {max} rows. Check your gauge, measurements and length adjustments.",
    ],
    [
      "issue.gaugeUnlikely",
      "{stitches} stitches and {rows} rows in 4 in is unusual (usual: {sLo} to {sHi} stitches, {rLo} to {rHi} rows). Check your swatch. The pattern is made to the numbers you gave.",
    ],
    [
      "issue.unlikelyLow",
      "{field} of {value} in is smaller than usual for a {chest} in chest (usual: {lo} to {hi} in). Check this measurement before making the pattern.",
    ],
    [
      "issue.unlikelyHigh",
      "{field} of {value} in is bigger than usual for a {chest} in chest (usual: {lo} to {hi} in). Check this measurement before making the pattern.",
    ],
    [
      "issue.unlikelyAbsolute",
      "{field} of {value} in is outside the usual {lo} to {hi} in. Check this measurement before making the pattern.",
    ],
    [
      "issue.sleeveRoomRequired",
      "The sleeve is {bicep} in around, but your upper arm needs a sleeve at least {minimum} in around for enough room to move. Increase the armhole depth or check your upper-arm measurement before making this pattern.",
    ],
    [
      "issue.shoulderWiderThanChest",
      "The shoulders come out as wide as the chest. Check the {field} and the {field2}.",
    ],
    ["issue.neckWiderThanShoulder", "The neck comes out as wide as the shoulders. Check the {field}."],
    ["issue.armholeTooDeep", "The armhole is deeper than the jacket has room for. Check the {field}."],
    [
      "issue.sleeveTooShort",
      "The sleeve comes out too short to reach from the armhole. Check the {field} and the {field2}.",
    ],
    ["issue.armholeTooShallow", "The armhole is too shallow to draw a sleeve cap. Check the {field}."],
    ["issue.rowsCollapse", "A row of the {piece} comes out with no stitches. Check the {field} and the {field2}."],
    ["issue.noColor", "Pick a color for {section}."],
    ["issue.stripeOrderInvalid", "Choose a nonempty stripe order using MC, A and B."],
    ["issue.sleeveFacesTooNarrow", "The sleeve needs at least two chart columns for distinct faces."],
    ["issue.collarRequired", "This construction requires a drafted collar."],
    ["issue.backNeckBandInvalid", "Enter a positive back neck band height for a garment with a drafted back neckline."],
    ["issue.backNeckBandLimits", "The back neck band must fit the neckline and chart limits."],
    [
      "issue.kidsPocketInvalid",
      "The pocket must fit below the armhole and inside the front, with room for its welt and pouch. Check its dimensions and placement.",
    ],
    [
      "issue.kidsClosureInvalid",
      "Enter at least two ordered snap positions inside the finished front band, or a whole snap count and positive top and bottom insets.",
    ],
    [
      "issue.hoodieLetters",
      "Use A–Z and 0–9, with spaces. Shorten the text until its charted patches fit the named area.",
    ],
    [
      "issue.cellSectionsInvalid",
      "The piece colourwork does not match its chart or palette. Redraft the lettering before continuing.",
    ],
    ["note.terms", "US terms (in UK terms, sc is dc)."],
    [
      "note.chTurn",
      "Turn your work at the end of every row. Every row then starts with ch 1, which does not count as a stitch, so the first sc goes in the first stitch.",
    ],
    ["note.rowSides", "Row 1 is at the bottom. Odd rows are the right side (RS); even rows are the wrong side (WS)."],
    [
      "note.shaping",
      "2 sc in one st = increase. sc2tog = decrease. Sl st across the first sts, or leave the last sts unworked = decrease several sts at once at the start or end of a row (a step).",
    ],
    ["note.counts", "The number in brackets is the stitch count of that row. Check it as you go."],
    ["note.makeQty", "Make {qty}."],
    ["note.neckSplit", "At the back neck the last rows divide into two shoulders, worked one after the other."],
    [
      "note.slit",
      "Pocket opening, rows {slitFirst} to {slitLast}: work the front in two sections, one after the other, then join them on the next row with nothing added or skipped.",
    ],
    ["note.mirror", "The mirror image of the left front: the shaping is on the other side."],
    [
      "note.womensMirror",
      "Work this front exactly like the left front, row for row. Turn it over side to side, keeping the top at the top, when you assemble. The other face becomes the right side and the shaping lands on the opposite side.",
    ],
    ["note.sleeveGather", "The bottom edge is gathered into the cuff."],
    [
      "note.ribSideways",
      "Worked sideways: each row runs across the band's {cols} stitches, and the {rows} rows build up its length.",
    ],
    [
      "note.bandSideways",
      "Worked sideways in plain single crochet: each row runs across the band's {cols} stitches, and its {rows} rows build up its length.",
    ],
    ["note.backLoop", "Work every stitch in the back loop only (BLO)."],
    [
      "note.stripes",
      "The stripes run along the band, so each color stays in the same stitches on every row. Carry the colors you are not using inside the stitches, or use small bobbins, and do not pull them tight.",
    ],
    [
      "note.joinOn",
      "Sew or crochet the long side of this band to the garment edge, which has {edge} stitches. The band is a little shorter than the edge, so ease it on evenly, pinning at the quarter points first.",
    ],
    [
      "note.joinOnGather",
      "Sew or crochet the long side of this band to the garment edge, which has {edge} stitches. The band is noticeably shorter than the edge (about {pct}%), so gather the edge evenly onto it, pinning at the quarter points first.",
    ],
    ["note.ring", "Seam the ends together to make a ring."],
    [
      "note.folded",
      "Work one long strip: {cols} sts across (about {across} in) and {rows} rows deep (about {depth} in). Fold it in half lengthwise, wrong sides together, to a band about {foldedDepth} in deep, and sew the fold to the front edge.",
    ],
    [
      "note.snaps",
      "Mark the snaps before you fold, measuring from the end of the strip that will sit at the bottom of the jacket (the bottom of the waistband): {positions} (to verify on the sample).",
    ],
    ["note.welt", "Sewn along the slanted pocket opening."],
    ["note.pouch", "Sewn to the wrong side of the front, around the pocket opening."],
    [
      "note.sleeveFaces",
      "This is one complete sleeve. The double-notch half faces the back of the arm; the single-notch half faces the front. Keep both halves in one continuous worked row and match the cap notches before seaming.",
    ],
    [
      "note.collarLining",
      "Place the lining against the wrong side of the outer collar. Match the centre back, shoulder marks and ends, then sew around the edges without stretching either layer. The lining remains plain; the outside colourwork stays on the outer collar.",
    ],
    [
      "note.backNeckBand",
      "Match the band centre to the centre back neckline and its ends to the high shoulder points. Sew it along the back neckline on the body side of the collar seam, keeping the body colourwork below it.",
    ],
    ["issue.pulloverGaugeLimit", "Enter a gauge of no more than 60 stitches and 60 rows in 4 in."],
    ["issue.kidsNewbornHeld", "The newborn pullover is coming soon. Choose size 3M or larger."],
    [
      "issue.kidsRowsCollapse",
      "These measurements and gauge leave a shoulder or pocket section with no stitches. Check the gauge, shoulders and armhole depth.",
    ],
    ["issue.kidsNeckCord", "Children’s garments must have no neck cords or drawstrings."],
    [
      "issue.gaugeUnsupported",
      "Use a single-crochet gauge between 8–40 stitches and 8–48 rows per 4 in. Swatch the body and rib separately.",
    ],
  ])("%s reads as given", (key, expected) => {
    expect(text(key)).toBe(expected);
  });
});

describe("englishGarmentWording.text", () => {
  it("fills placeholders from the params and leaves them as written without params", () => {
    expect(text("note.makeQty", { qty: 2 })).toBe("Make 2.");
    expect(text("note.makeQty")).toBe("Make {qty}.");
    expect(text("issue.chartTooLarge", { piece: "Back", max: 1000 })).toBe(
      "The Back chart would be too large. Each piece can have up to 1000 stitches across and 1000 rows. Check your gauge, measurements and length adjustments.",
    );
    expect(text("issue.absurd", { field: "Chest", value: 121.5, max: 120 })).toBe(
      "Chest of 121.5 in looks wrong (over 120 in). Did you type centimeters?",
    );
  });

  it("leaves a placeholder without a value as written and does not expand a value's braces", () => {
    expect(text("issue.biggerThanChest", { field: "Upper arm", chest: 39 })).toBe(
      "Upper arm can't be as big as the chest (39 in). Check Upper arm and {field2}.",
    );
    expect(text("note.slit", { slitFirst: "{slitLast}", slitLast: 14 })).toBe(
      "Pocket opening, rows {slitLast} to 14: work the front in two sections, one after the other, then join them on the next row with nothing added or skipped.",
    );
  });

  it.each(["issue.noSuchCode", "", "issue.", "constructor", "__proto__", "toString", "hasOwnProperty"])(
    "answers %j, which is no entry, with the key itself",
    (key) => {
      expect(text(key)).toBe(key);
      expect(text(key, { qty: 2 })).toBe(key);
    },
  );

  it("reads only own properties, of a plain table as of the params", () => {
    const wording = garmentWordingOver({ line: "{constructor} {toString} {qty}" });
    expect(wording.text("toString")).toBe("toString");
    expect(wording.text("constructor", { qty: 1 })).toBe("constructor");
    expect(wording.text("line", {})).toBe("{constructor} {toString} {qty}");
    expect(wording.text("line", Object.create({ qty: 3 }))).toBe("{constructor} {toString} {qty}");
  });
});
