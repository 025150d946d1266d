-- The sample databases of the demo: the weather station (chmu), the resident portal (marela_cz)
-- and the household accounts (faktura), with the one login of the demo's Servery.ini.
-- Run as the server's start-up file on a fresh copy of the template data folder; {ted} is the
-- program's "now" and {dnes} its "today", {uzivatel} and {heslo} the login.
CREATE USER '{uzivatel}'@'%' IDENTIFIED BY '{heslo}';
CREATE DATABASE chmu CHARACTER SET utf8mb4;
CREATE DATABASE marela_cz CHARACTER SET utf8mb4;
CREATE DATABASE faktura CHARACTER SET utf8mb4;
GRANT ALL PRIVILEGES ON chmu.* TO '{uzivatel}'@'%';
GRANT ALL PRIVILEGES ON marela_cz.* TO '{uzivatel}'@'%';
GRANT ALL PRIVILEGES ON faktura.* TO '{uzivatel}'@'%';
