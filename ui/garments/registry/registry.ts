// The garment engines that are built, in the table's order. An id whose
// engine is not built yet is not found, like an id the table does not know:
// nothing stands in for a garment that cannot be drafted.
import {
  beanieEngine,
  earflapEngine,
  hoodedCardiganEngine,
  infinityScarfEngine,
  mensCardiganEngine,
  mensJacketEngine,
  mensPulloverEngine,
  plainScarfEngine,
  slouchyEngine,
  wrapEngine,
} from "../engines";
import type { GarmentEngine } from "../framework";
import { GARMENT_ENGINE_TABLE } from "./table";

const BUILT: readonly GarmentEngine[] = [
  mensJacketEngine,
  mensPulloverEngine,
  beanieEngine,
  slouchyEngine,
  earflapEngine,
  plainScarfEngine,
  infinityScarfEngine,
  wrapEngine,
  mensCardiganEngine,
  hoodedCardiganEngine,
];

const order = (engine: GarmentEngine) => GARMENT_ENGINE_TABLE.findIndex((row) => row.id === engine.id);

export const garmentEngines: readonly GarmentEngine[] = Object.freeze([...BUILT].sort((a, b) => order(a) - order(b)));

const byId: ReadonlyMap<string, GarmentEngine> = new Map(garmentEngines.map((engine) => [engine.id, engine]));

export function findGarmentEngine(id: string): GarmentEngine | undefined {
  return byId.get(id);
}
