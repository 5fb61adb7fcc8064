// The stand-in's share desk as the interface's tests drive it in-process.
export function rowHash(row: { total: number; text: string }): string;
export class ShareDesk {
  off: boolean;
  setOrigin(origin: string): void;
  state(): {
    pattern: Record<string, unknown>;
    links: Record<string, unknown>[];
    notes: Record<string, unknown>[];
    progress: { marks: [number, number][]; current: number | null; total: number; rev: number };
    snapshot: unknown;
  }[];
  answer(
    method: string,
    url: string,
    headers: Record<string, string | undefined>,
    bytes: Uint8Array,
    account: { id: string } | undefined,
  ):
    | { status: number; headers: Record<string, string>; body: string }
    | undefined;
}
