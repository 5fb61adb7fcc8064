import * as z from "zod/mini";
import { NoSoundOutputError } from "../../../base/services/errors";
import { asBytes, isCommandRejection, rejectionText, type CommandTransport } from "../../../base/services/transport";
import { createVoskListenService } from "../../../listen/index";
import type { ListenGroup, SpeechGroup } from "../../../base/services/types";
import { EVENTS } from "./native";

const voicesSchema = z.array(z.object({ id: z.string(), name: z.string(), lang: z.string() }));

export function createDesktopSpeech(transport: CommandTransport): SpeechGroup {
  return {
    async voices() {
      try {
        return voicesSchema.parse(await transport.invoke("speech_voices"));
      } catch {
        return [];
      }
    },
    async speak(text, voice, rate) {
      try {
        return z.enum(["done", "stopped"]).parse(await transport.invoke("speech_speak", { text, voice, rate }));
      } catch (rejection) {
        if (isCommandRejection(rejection) && rejection.kind === "noSoundOutput")
          throw new NoSoundOutputError(rejectionText(rejection));
        throw rejection;
      }
    },
    async stop() {
      try {
        await transport.invoke("speech_stop");
      } catch {
        // nothing is being spoken that we could stop
      }
    },
  };
}

const sessionSchema = z.object({ session: z.int().check(z.nonnegative()), engine: z.string() });
const listenEventSchema = z.object({ session: z.number(), event: z.unknown() });

/**
 * Voice commands through the system recogniser. Events are matched to the
 * session number that `listen_start` answers; events that arrive before that
 * answer, or belong to another session, are dropped.
 */
export function createNativeListen(transport: CommandTransport): ListenGroup {
  return {
    async available(lang) {
      try {
        const answer = await transport.invoke("listen_available", { lang });
        return typeof answer === "string" ? answer : null;
      } catch {
        return null;
      }
    },
    async start(lang, commands, onEvent) {
      let session: number | null = null;
      const unlisten = await transport.listen(EVENTS.listen, (payload) => {
        const parsed = listenEventSchema.safeParse(payload);
        if (session !== null && parsed.success && parsed.data.session === session) onEvent(parsed.data.event);
      });
      let engine: string;
      try {
        const answer = sessionSchema.parse(await transport.invoke("listen_start", { lang, commands: [...commands] }));
        session = answer.session;
        engine = answer.engine;
      } catch (rejection) {
        unlisten();
        throw typeof rejection === "string" ? rejection : "unavailable";
      }
      let stopped = false;
      const ended = session;
      return {
        engine,
        async stop() {
          if (stopped) return;
          stopped = true;
          unlisten();
          try {
            await transport.invoke("listen_stop", { session: ended });
          } catch {
            // the session is gone either way
          }
        },
      };
    },
    async openSettings(pane) {
      try {
        await transport.invoke("listen_open_settings", { pane });
      } catch {
        // the user can open the settings themselves
      }
    },
  };
}

/** The offline voice model's archive, checked by the program; rejects with its bare refusal word. */
export async function readVoiceModel(transport: CommandTransport): Promise<ArrayBuffer> {
  const bytes = asBytes(await transport.invoke("voice_model_read"), "voice_model_read");
  const whole = bytes.byteOffset === 0 && bytes.byteLength === bytes.buffer.byteLength;
  return (whole ? bytes : bytes.slice()).buffer as ArrayBuffer;
}

/**
 * Voice commands recognised inside the interface, offline, over the model
 * archive that `voice_model_read` serves; the privacy pages open as the
 * native client opens them.
 */
export function createOfflineListen(transport: CommandTransport): ListenGroup {
  return createVoskListenService(
    () => readVoiceModel(transport),
    (pane) => createNativeListen(transport).openSettings(pane),
  );
}
