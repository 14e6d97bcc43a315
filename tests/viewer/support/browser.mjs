// Debian's Chromium, headless, driven by playwright-core. No browser is
// downloaded; each launch gets a new empty profile folder from playwright.
import { chromium } from 'playwright-core';

export const CHROMIUM = process.env.TAVREL_CHROMIUM || '/usr/bin/chromium';

export function launchChromium() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    timeout: 30000,
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}
