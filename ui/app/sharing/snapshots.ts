import type { Pattern } from "../../document";
import { loadShareSnapshot, type ShareSnapshot } from "../../sharing";
import type { ShareTestRecord } from "./records";

/**
 * The snapshot of an update to a running test: the test's stored title and
 * nothing else the start sent (no designer name, no note).
 */
export async function testUpdateSnapshot(
  pattern: Pattern,
  test: ShareTestRecord,
  format: unknown,
): Promise<ShareSnapshot> {
  const shareSnapshotFor = await loadShareSnapshot();
  return shareSnapshotFor(pattern, { title: test.title, format });
}
