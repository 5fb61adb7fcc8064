// A photo tool's vision client: one for as long as its dialog is open.
import { useEffect, useRef, type RefObject } from "react";
import type { VisionClient } from "../../vision";

/** Makes the client when the dialog opens and disposes of it when it closes; the ref is empty while there is none. */
export function useDialogVisionClient(createClient: () => VisionClient): RefObject<VisionClient | null> {
  const client = useRef<VisionClient | null>(null);
  useEffect(() => {
    const made = createClient();
    client.current = made;
    return () => {
      client.current = null;
      made.dispose();
    };
    // One client for the dialog's whole life.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return client;
}
