-- The community database. qxtpmd holds what users report: scam accounts by kind (ysjww Wangwang,
-- ysjwx WeChat, ysjqq QQ) and complaints against shops (dpts); hbrnle holds the shared videos
-- (sfst). Clients read and write every column as text in GBK, the character set of the tables.
-- The id columns belong to the server: clients never write them and select rows with *, so they
-- only keep the rows in the order they were filed.

CREATE DATABASE qxtpmd DEFAULT CHARACTER SET gbk;
CREATE DATABASE hbrnle DEFAULT CHARACTER SET gbk;

CREATE TABLE qxtpmd.ysjww (
  id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  zh VARCHAR(255) NULL,    -- reported account
  zplx VARCHAR(255) NULL,  -- kind of scam
  pzxx TEXT NULL,          -- details about the scammer
  bpjg TEXT NULL,          -- what happened
  bpsj VARCHAR(64) NULL,   -- date of the scam, as 2024年5月1日
  ip TEXT NULL,            -- the submitter's address as the lookup page wrote it
  tjsj VARCHAR(64) NULL    -- submission time, as 2024年5月1日9时5分
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE qxtpmd.ysjwx LIKE qxtpmd.ysjww;
CREATE TABLE qxtpmd.ysjqq LIKE qxtpmd.ysjww;

CREATE TABLE qxtpmd.dpts (
  id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  dpmc VARCHAR(255) NULL,  -- shop name
  spbt TEXT NULL,          -- item title
  splj TEXT NULL,          -- item link
  tsll VARCHAR(255) NULL,  -- kind of complaint
  jtyy TEXT NULL,          -- reason given
  ip TEXT NULL,
  tjsj VARCHAR(64) NULL
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE hbrnle.sfst (
  id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  biaoti TEXT NULL,        -- title of the video resource
  lianjie TEXT NULL,       -- link to it
  mima VARCHAR(64) NULL,   -- its access password
  gxsj VARCHAR(64) NULL    -- when the entry was last updated
) ENGINE=InnoDB DEFAULT CHARSET=gbk;
