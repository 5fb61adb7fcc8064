// The stand-in's progress merge as the interface's test fakes call it.
type Progress = {
  unit: "rows" | "diagonals";
  total: number;
  marks: [number, number][];
  current: number | null;
  currentAt: number;
  rev: number;
};
export function mergeProgress<P extends Progress>(
  progress: P,
  body: { marks: readonly (readonly [number, number])[]; current?: { index: number | null; at: number } },
): P;
