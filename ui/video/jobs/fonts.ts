// The two print fonts the videos' text is drawn in, read from the asset
// table once per thread (the interface thread and each video worker).
import sans from "@expo-google-fonts/schibsted-grotesk/400Regular/SchibstedGrotesk_400Regular.ttf?url";
import sansBold from "@expo-google-fonts/schibsted-grotesk/600SemiBold/SchibstedGrotesk_600SemiBold.ttf?url";
import { TrueTypeFont } from "../../print";
import type { VideoFonts } from "../timelapse";

async function fetchFont(url: string): Promise<TrueTypeFont> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  return new TrueTypeFont(new Uint8Array(await response.arrayBuffer()));
}

/** One load shared by every caller; a failed load is forgotten, so the next call tries again. */
export function sharedLoad<T>(load: () => Promise<T>): () => Promise<T> {
  let pending: Promise<T> | undefined;
  return () => {
    if (!pending) {
      const started = load();
      pending = started;
      started.catch(() => {
        if (pending === started) pending = undefined;
      });
    }
    return pending;
  };
}

/** The fonts `sans` and `sansBold`, loaded once in this thread. */
export const loadVideoFonts = sharedLoad(async (): Promise<VideoFonts> => {
  const [regular, bold] = await Promise.all([fetchFont(sans), fetchFont(sansBold)]);
  return { sans: regular, sansBold: bold };
});
