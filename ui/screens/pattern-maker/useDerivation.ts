// The live derivation of the screen's state, recomputed on every change, the
// lounge pants' measurements checked once typing pauses.
import { useEffect, useMemo, useReducer, useRef, useState } from "react";
import { findGarmentEngine, screenRecord } from "../../garments";
import { derive, GeometryMemory } from "./state/derive";
import { garmentInput } from "./state/input";
import { SettlingInput } from "./state/quiet";
import type { PatternMakerState } from "./state/types";

/** The garments whose measurements are checked once typing pauses. */
const SETTLING_ENGINES = "lounge-pants-";

/** The derivation of the state on the steps after the garment, the lounge pants' measurements checked after a pause. */
export function useDerivation(state: PatternMakerState | null) {
  const [memory] = useState(() => new GeometryMemory());
  const [settledCount, settled] = useReducer((count: number) => count + 1, 0);
  const settling = useRef<SettlingInput | null>(null);
  const engine = state ? findGarmentEngine(state.engineId) : undefined;
  const record = state ? screenRecord(state.engineId) : undefined;
  const input = useMemo(
    () => (state && record && state.step !== "garment" ? garmentInput(state, record) : null),
    [state, record],
  );
  const quiet = state?.step === "measure" && state.engineId.startsWith(SETTLING_ENGINES);
  const checked = useMemo(() => {
    if (!input) return null;
    if (settling.current) settling.current.follow(input, quiet);
    else settling.current = new SettlingInput(input, settled);
    return settling.current;
  }, [input, quiet]);
  useEffect(() => () => settling.current?.dispose(), []);
  const derived = useMemo(
    () =>
      state && engine && record && checked && settledCount >= 0
        ? derive(state, engine, record, { input: checked.input, pending: checked.pending }, memory)
        : null,
    [state, engine, record, checked, settledCount, memory],
  );
  return { engine, record, derived };
}
