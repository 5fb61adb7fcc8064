import {
  capitalise,
  countedStitchName,
  DIRECTION_IDS,
  selectTerms,
  type C2CPhase,
  type DirectionId,
  type SpokenShaping,
  type SpokenWording,
} from "../../instructions";
import type { Translate } from "../helpers";

/** The stitch kinds whose names the catalogue holds per terms; the others keep their convention's name. */
const NAMED_STITCHES = new Set(["sc", "hdc", "dc", "tr"]);

/** The spoken wording of the user's language, every text from the catalogue's `readAloud.say` keys. */
export function spokenWordingFrom(t: Translate): SpokenWording {
  const direction = Object.fromEntries(DIRECTION_IDS.map((id) => [id, t(`readAloud.say.direction.${id}`)])) as Record<
    DirectionId,
    string
  >;
  const phase: Record<C2CPhase, string> = {
    first: "",
    increase: t("readAloud.say.phase.increase"),
    decrease: t("readAloud.say.phase.decrease"),
    incDec: t("readAloud.say.phase.incDec"),
    decInc: t("readAloud.say.phase.decInc"),
  };
  return {
    line: (kind, n) => t(`readAloud.say.line.${kind}`, { n }),
    side: { RS: t("readAloud.say.side.RS"), WS: t("readAloud.say.side.WS") },
    direction,
    column: (n) => t("readAloud.say.column", { n }),
    phase,
    head: (line, qualifiers) =>
      qualifiers.length > 0
        ? t("readAloud.say.head", {
            line,
            qualifiers: capitalise(qualifiers.join(t("readAloud.say.qualifierSeparator"))),
          })
        : t("readAloud.say.headPlain", { line }),
    run: (count, color) => t("readAloud.say.run", { count, color }),
    knitRun: (stitch, count, color) => t("readAloud.say.knitRun", { stitch: capitalise(stitch), count, color }),
    emptyRun: (count) => t("readAloud.say.empty", { count }),
    filetRun: (kind, count) => t(`readAloud.say.${kind}`, { count }),
    letter: (letter) => t("readAloud.say.letter", { letter }),
    total: (unit, count, stitch) =>
      unit === "stitches"
        ? t("readAloud.say.total.stitches", { stitches: countedStitchName(count, stitch) })
        : t(`readAloud.say.total.${unit}`, { count }),
    returnPass: (id) => t("readAloud.say.returnPass", { direction: direction[id] }),
    peyoteStart: (id) => t("readAloud.say.peyoteStart", { direction: direction[id] }),
    brickEdgeBead: (edge) => t(`readAloud.say.brickEdge.${edge}`),
    corner: t("readAloud.say.corner"),
    endOfLine: (line) => t("readAloud.say.endOfLine", { line }),
    lastLine: t("readAloud.say.lastLine"),
    stitchName: (code, terms) =>
      NAMED_STITCHES.has(code) ? t(`instructions.stitchName.${code}.${terms}`) : selectTerms(terms).name[code],
  };
}

/** The spoken sentences of shaped rows, from the catalogue's `readAloud.say.shape` keys. */
export function spokenShapingFrom(t: Translate): SpokenShaping {
  const say = (key: string, values?: Readonly<Record<string, string | number>>) =>
    t(`readAloud.say.shape.${key}`, values);
  const names = (list: readonly string[]) =>
    list.length <= 1
      ? (list[0] ?? "")
      : say("namesJoin", {
          rest: list.slice(0, -1).join(t("readAloud.say.qualifierSeparator")),
          last: list[list.length - 1],
        });
  return {
    divideFirst: (pieces, name) => say("divideFirst", { pieces, name }),
    joinPiece: (name, n) => (n > 0 ? say("join", { name, n }) : say("joinNoSkip", { name })),
    mergePieces: (list, n) => say("merge", { names: names(list), n }),
    startDec: (n) => say("startDec", { n }),
    startInc: (n) => say("startInc", { n }),
    endInc: (n) => say("endInc", { n }),
    endDec: (n) => say("endDec", { n }),
    divideStop: (n) => say("divideStop", { n }),
    gap: (count) => say("gap", { count }),
    overGap: (n) => say("overGap", { n }),
    fastenOff: say("fastenOff"),
    hold: say("hold"),
    knitBindOff: say("knitBindOff"),
    knitHold: say("knitHold"),
  };
}
