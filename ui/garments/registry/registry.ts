// The garment engines that are built, in the table's order. An id whose
// engine is not built yet is not found, like an id the table does not know:
// nothing stands in for a garment that cannot be drafted.
import {
  beanieEngine,
  circularPonchoKidsEngine,
  circularPonchoMensEngine,
  circularPonchoWomensEngine,
  earflapEngine,
  girlsDressEngine,
  girlsSkirtEngine,
  hoodedCardiganEngine,
  hoodieEngine,
  infinityScarfEngine,
  kidsJacketEngine,
  kidsNewbornEngine,
  kidsPulloverEngine,
  loungePantsAdultEngine,
  loungePantsKidsEngine,
  mensCardiganEngine,
  mensJacketEngine,
  mensPulloverEngine,
  overallsAdultEngine,
  overallsKidsEngine,
  plainScarfEngine,
  slouchyEngine,
  twoRectanglePonchoKidsEngine,
  twoRectanglePonchoMensEngine,
  twoRectanglePonchoWomensEngine,
  womensDressEngine,
  womensJacketEngine,
  womensSkirtEngine,
  wrapEngine,
} from "../engines";
import type { GarmentEngine } from "../framework";
import { GARMENT_ENGINE_TABLE } from "./table";

const BUILT: readonly GarmentEngine[] = [
  mensJacketEngine,
  womensJacketEngine,
  mensPulloverEngine,
  kidsJacketEngine,
  kidsPulloverEngine,
  kidsNewbornEngine,
  beanieEngine,
  slouchyEngine,
  earflapEngine,
  plainScarfEngine,
  infinityScarfEngine,
  wrapEngine,
  twoRectanglePonchoKidsEngine,
  twoRectanglePonchoWomensEngine,
  twoRectanglePonchoMensEngine,
  circularPonchoKidsEngine,
  circularPonchoWomensEngine,
  circularPonchoMensEngine,
  womensSkirtEngine,
  girlsSkirtEngine,
  womensDressEngine,
  girlsDressEngine,
  mensCardiganEngine,
  hoodedCardiganEngine,
  hoodieEngine,
  loungePantsAdultEngine,
  loungePantsKidsEngine,
  overallsAdultEngine,
  overallsKidsEngine,
];

const order = (engine: GarmentEngine) => GARMENT_ENGINE_TABLE.findIndex((row) => row.id === engine.id);

export const garmentEngines: readonly GarmentEngine[] = Object.freeze([...BUILT].sort((a, b) => order(a) - order(b)));

const byId: ReadonlyMap<string, GarmentEngine> = new Map(garmentEngines.map((engine) => [engine.id, engine]));

export function findGarmentEngine(id: string): GarmentEngine | undefined {
  return byId.get(id);
}
