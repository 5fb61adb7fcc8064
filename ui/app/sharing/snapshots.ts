import type { Pattern } from "../../document";
import { shareSnapshotFor, type ShareSnapshot } from "../../sharing";
import type { ShareTestRecord } from "./records";

/**
 * The snapshot of an update to a running test: the test's stored title and
 * nothing else the start sent (no designer name, no note).
 */
export const testUpdateSnapshot = (pattern: Pattern, test: ShareTestRecord, format: unknown): ShareSnapshot =>
  shareSnapshotFor(pattern, { title: test.title, format });
