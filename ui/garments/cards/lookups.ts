// The lookups the screens make over the cards and records: table reads.
import { findGarmentEngine, garmentEngines } from "../registry";
import { GARMENT_CARDS, garmentCard } from "./cards";
import { SCREEN_RECORDS } from "./records";
import type { GarmentInput } from "../framework";
import type {
  GarmentAudience,
  GarmentCard,
  GarmentScreenRecord,
  GarmentStyle,
  OptionValue,
  OptionValues,
} from "./types";

const byEngine: ReadonlyMap<string, GarmentScreenRecord> = new Map(
  SCREEN_RECORDS.map((record) => [record.engineId, record]),
);

/** The screen record of an engine, or undefined. */
export const screenRecord = (engineId: string): GarmentScreenRecord | undefined => byEngine.get(engineId);

/** Whether the pattern maker offers an engine: it is built, available and has a screen record. */
export const isEngineOffered = (engineId: string): boolean =>
  findGarmentEngine(engineId)?.status === "available" && byEngine.has(engineId);

/** The records of a card's offered engines, in the registry's order. */
export function cardRecords(cardId: string): GarmentScreenRecord[] {
  return garmentEngines
    .filter((engine) => isEngineOffered(engine.id))
    .map((engine) => byEngine.get(engine.id)!)
    .filter((record) => record.cardId === cardId);
}

/** A card's offered engines for an audience, in the registry's order. */
export const enginesForAudience = (cardId: string, audience: GarmentAudience): string[] =>
  cardRecords(cardId)
    .filter((record) => record.audience === audience)
    .map((record) => record.engineId);

/** The card's styles, in its order, that some offered record of the audience has. */
export function stylesOffered(cardId: string, audience: GarmentAudience): GarmentStyle[] {
  const styles = new Set(enginesForAudience(cardId, audience).map((id) => byEngine.get(id)!.style));
  return (garmentCard(cardId)?.styles ?? []).filter((style) => styles.has(style));
}

/**
 * The engine for a card, audience and style: among the card's records of the
 * audience, records without a style first, then in the card's style order,
 * the one with the style, else the first.
 */
export function engineFor(cardId: string, audience: GarmentAudience, style?: GarmentStyle): string | undefined {
  const order = garmentCard(cardId)?.styles ?? [];
  const rank = (record: GarmentScreenRecord) => (record.style ? order.indexOf(record.style) + 1 : 0);
  const records = cardRecords(cardId)
    .filter((record) => record.audience === audience)
    .sort((a, b) => rank(a) - rank(b));
  return (records.find((record) => style !== undefined && record.style === style) ?? records[0])?.engineId;
}

const DEFAULT_AUDIENCES: readonly GarmentAudience[] = ["mens", "adults", "everyone", "womens", "childrens"];

/** A card's engine before the user picks: that of the first audience, men's to children's, with one. */
export function defaultEngine(cardId: string): string | undefined {
  const card = garmentCard(cardId);
  const audience = DEFAULT_AUDIENCES.find(
    (entry) => card?.audiences.includes(entry) && enginesForAudience(cardId, entry).length > 0,
  );
  return audience && engineFor(cardId, audience);
}

/** The garment card of an engine, through its record. */
export function cardOfEngine(engineId: string): GarmentCard | undefined {
  const record = byEngine.get(engineId);
  return record && GARMENT_CARDS.find((card) => card.id === record.cardId);
}

/** A record's options as they start at a size. */
export function initialOptions(record: GarmentScreenRecord, size: string): Record<string, OptionValue> {
  return Object.fromEntries(
    (record.options ?? []).map((option) => [
      option.id,
      typeof option.initial === "function" ? option.initial(size) : option.initial,
    ]),
  );
}

/** An option's choices at a size. */
export function optionChoices(record: GarmentScreenRecord, optionId: string, size: string): readonly OptionValue[] {
  const choices = record.options?.find((option) => option.id === optionId)?.choices ?? [];
  return typeof choices === "function" ? choices(size) : choices;
}

/** The parts a record offers at a size with the options as set. */
export const partsShown = (record: GarmentScreenRecord, size: string, values: OptionValues) =>
  record.parts.filter((part) => !part.shownWhen || part.shownWhen(size, values));

/** The engine input of a size with the options as set; a choice that asks for nothing is left out. */
export function engineInput(record: GarmentScreenRecord, size: string, values: OptionValues): GarmentInput {
  const unset = new Map((record.options ?? []).map((option) => [option.id, option.unset]));
  return {
    size,
    ...Object.fromEntries(Object.entries(values).filter(([id, value]) => unset.get(id) !== value)),
  };
}
