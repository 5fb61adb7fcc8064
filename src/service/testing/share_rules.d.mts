// The checks of share_rules.mjs as the interface's tests call them.
export function snapshotProblem(snapshot: unknown): string | null;
export function putProblem(body: unknown): string | null;
export function linkProblem(body: unknown): string | null;
export function noteChangeProblem(body: unknown): string | null;
