// The paragraphs around a garment piece's rows: the header with its size
// and gauge, the colour lines, the notes, the two garment abbreviations,
// and the header printed beside the chart when the rows are not written.
import { constructionForWorked } from "../../document";
import { capitalise } from "../spoken/wording";
import { translateTerms } from "../terms/translate-terms";
import type { AbbreviationEntry } from "../terms/glossary";
import { bustSchedule } from "./constructions/bust";
import type { GarmentContext } from "./context";
import type { GarmentRowKey } from "./row-wording";

/** Inches to the nearest half, printed without trailing zeros. */
export const half = (inches: number) => String(Math.round(inches * 2) / 2);

const US_GROUPING = new Intl.NumberFormat("en-US");

/** Work in rounds of any kind: hats, edgings, ponchos from the neck, casings and openings. */
const inRounds = (ctx: GarmentContext) => constructionForWorked(ctx.garment.worked)?.kind === "inRound";

function sizeKey(ctx: GarmentContext): GarmentRowKey {
  switch (ctx.garment.worked) {
    case "inRound":
      return "header.ponchoRoundSize";
    case "round":
      return ctx.garment.roundOpening ? "header.openingRoundSize" : "header.pantsRoundSize";
    case "rounds":
      return "header.roundSize";
    case "folded":
      return "header.stripSize";
    default:
      return "header.size";
  }
}

/**
 * The garment header: how the piece is worked, its size and gauge when the
 * gauge is known, and the one colour it is worked in; a bust chart says
 * only which row its passes belong to.
 */
export function garmentHeader(ctx: GarmentContext): string[] {
  const { garment, result, say } = ctx;
  if (garment.bust?.passes) return [say("bust.intro", { row: garment.bust.row })];
  const terms = result.header.settings.terms;
  const paragraphs = [say(inRounds(ctx) ? "header.roundWorked" : "header.worked", { terms })];
  const gauge = garment.gauge;
  if (gauge && gauge.stitchesPer4in > 0 && gauge.rowsPer4in > 0) {
    const widest = result.rows.reduce((most, row) => Math.max(most, row.total), 0);
    paragraphs.push(
      say(sizeKey(ctx), {
        width: half((widest * 4) / gauge.stitchesPer4in),
        length: half((result.header.chartRows * 4) / gauge.rowsPer4in),
      }),
      say("header.gauge", {
        Gauge: capitalise(ctx.terms.gauge),
        stitches: gauge.stitchesPer4in,
        rows: gauge.rowsPer4in,
      }),
    );
  }
  const colours = result.header.colorKey.filter((entry) => entry.key !== 0);
  if (colours.length === 1) paragraphs.push(say("header.oneColor", { color: ctx.labels.get(colours[0].key) ?? "" }));
  return paragraphs;
}

/** One line per colour: its label (bold when asked), its name when that differs, its stitches and yarn. */
export function garmentColorLines(ctx: GarmentContext, bold: boolean): string[] {
  return ctx.result.header.colorKey.map((entry) => {
    const label = ctx.labels.get(entry.key) ?? ctx.escape(entry.label);
    const shown = bold ? `**${label}**` : label;
    const own = ctx.escape(entry.name);
    const name = own && own !== label ? `${shown} - ${own}` : shown;
    const count = ctx.say("colors.count", { count: US_GROUPING.format(entry.cells) });
    const yarn = ctx.format.keyShowsYarn && entry.detail ? ` (${ctx.escape(entry.detail)})` : "";
    return ctx.say("colors.line", { name, count }) + yarn;
  });
}

/** "color" and "colors" the British way, keeping a capital. */
const britishColour = (note: string) => note.replace(/\b([Cc])olor(s?)\b/g, "$1olour$2");

/** The chart's notes (in UK terms and spelling for UK terms), then how to work the stripes when there are any. */
export function garmentNotes(ctx: GarmentContext): string[] {
  const { garment, result, say } = ctx;
  const uk = result.header.settings.terms === "UK";
  const notes = (garment.notes ?? []).map((note) =>
    ctx.escape(uk ? britishColour(translateTerms(note, "US", "UK")) : note),
  );
  const stripes = garment.stripes;
  if (stripes && stripes.length >= 2) {
    const labels = stripes.map((key) => ctx.labels.get(key) ?? ctx.escape(`#${key}`));
    notes.push(
      say("stripes.table", { number: stripes.length, labels: labels.join(", ") }),
      say("stripes.change"),
      say(result.rows[0]?.direction === "rightToLeft" ? "stripes.rsFromEnd" : "stripes.rsFromStart"),
    );
  }
  return notes;
}

/** The abbreviations garment sentences add to the stitch glossary. */
export function garmentGlossary(ctx: GarmentContext): AbbreviationEntry[] {
  return [
    { abbr: ctx.stitches.sc2tog, meaning: ctx.say("gloss.sc2tog") },
    { abbr: "BLO", meaning: ctx.say("gloss.blo") },
  ];
}

/** How a piece of a special construction starts and is worked, for the header beside its chart. */
function constructionParagraphs(ctx: GarmentContext): string[] {
  const { garment, result, say } = ctx;
  const rows = result.rows;
  const first = rows[0]?.total ?? 0;
  const foundation = garment.foundationStitches ?? first;
  switch (garment.instructionConstruction) {
    case "ponchoCircle": {
      const growing = rows.every((row, i) => row.total === foundation || row.total === (rows[i - 1]?.total ?? 0) + 12);
      return [
        say("poncho.foundationRing", { n: foundation }),
        say("graph.ponchoRound"),
        ...(growing ? [say("graph.ponchoIncrease")] : []),
      ];
    }
    case "ponchoPanel":
      return [say("lead.foundation", { chains: foundation }), say("graph.ponchoFlat")];
    case "ponchoBand":
      return [say("poncho.bandFoundation", { n: first, chains: first + 1 }), say("graph.ponchoBand")];
    case "ponchoEdging":
      return [say("graph.edging")];
  }
  const band = garment.cardiganBand;
  if (band) {
    const [left, vLeft, neckLeft, neckRight, vRight, right] = band.pickupSections;
    const total = band.pickupSections.reduce((sum, n) => sum + n, 0);
    const holes = band.holeStarts.length;
    return [
      say("band.row1", {
        left,
        vLeft,
        neck: neckLeft + neckRight,
        vRight,
        right,
        total,
        hole: band.holeStitches,
        holes,
      }),
      say("graph.cardiganBand", {
        holes,
        hole: band.holeStitches,
        starts: band.holeStarts.map((start) => start + 1).join(", "),
        total,
      }),
    ];
  }
  if (garment.ribJoinAdvances)
    return [
      say("graph.ribFoundation", { n: first }),
      say("graph.ribJoins", { advances: garment.ribJoinAdvances.join(", ") }),
    ];
  if (garment.ribAttachment) {
    const { advances, edgeStitches } = garment.ribAttachment;
    return [
      say("pantsRib.foundation", { n: first }),
      say("graph.ankleJoins", { advances: advances.join(", "), edge: edgeStitches }),
    ];
  }
  switch (garment.worked) {
    case "rounds":
      return [say("graph.spiral")];
    case "attachedRows":
      return [say("graph.attached")];
    case "edging":
      return [say("graph.edging")];
    case "round": {
      const pickup = garment.roundOpening ? (`round.pickup.${garment.roundOpening}` as const) : "round.pickup";
      const eyelets = garment.roundEyelets;
      return [
        say(pickup, { n: first }),
        say("graph.spiralPickedUp"),
        ...(eyelets ? [say("graph.eyelets", { a: eyelets[0], b: eyelets[1] })] : []),
      ];
    }
  }
  const chains = result.header.foundation?.chains;
  return garment.bust?.passes || chains === undefined ? [] : [say("lead.foundation", { chains })];
}

/**
 * The garment header printed beside a chart without its written rows: the
 * garment header, notes and bust schedule (the first paragraph naming the chart's rounds
 * for work in rounds), how the construction starts and is worked, the
 * neckline joins of a jacket front and the row the back-loop work starts.
 */
export function garmentGraphHeader(ctx: GarmentContext): string[] {
  const { garment, say } = ctx;
  const paragraphs = [...garmentHeader(ctx), ...garmentNotes(ctx), ...bustSchedule(ctx)];
  if (garment.worked === "rounds" || garment.worked === "inRound")
    paragraphs[0] = say("graph.roundWorked", { terms: ctx.result.header.settings.terms });
  paragraphs.push(...constructionParagraphs(ctx));
  const join = garment.frontNeckAttachment;
  if (join) {
    const front = say(join.frontPieceId === "front_left" ? "frontNeck.left" : "frontNeck.right");
    paragraphs.push(say("graph.frontNeckJoins", { front, edge: join.edgeStitches }));
  }
  if (garment.backLoopFromRow !== undefined) paragraphs.push(say("graph.backLoop", { row: garment.backLoopFromRow }));
  return paragraphs;
}
